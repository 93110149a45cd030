#pragma once
// Every writer of a whole text or file puts its bytes through here: a device
// may take fewer bytes than it is given, and only a write that took them all
// counts.

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace orvenna {

// Writes every byte, as many calls as the device needs. False when a call
// wrote nothing or failed, with the device's reason in *error (when given).
bool write_all(QIODevice* device, QByteArrayView bytes, QString* error = nullptr);

}  // namespace orvenna

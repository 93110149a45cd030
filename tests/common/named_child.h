#pragma once
// A widget or action found below a window or screen as a user's tools find
// it: by its class and its object name.

#include <QList>
#include <QObject>
#include <QString>

namespace orvenna::test {

// The one object of this type (and object name, when one is given) below
// root; the test stops when there is none or more than one.
template <typename T> T* one(const QObject& root, const char* name = nullptr)
{
    const QList<T*> found = name ? root.findChildren<T*>(QString::fromLatin1(name)) : root.findChildren<T*>();
    if (found.size() != 1)
        qFatal("%d objects named %s", static_cast<int>(found.size()), name ? name : "(any)");
    return found.first();
}

}  // namespace orvenna::test

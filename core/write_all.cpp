/*
 * Sends what is left after each short write; a count of zero ends the loop as a failure, so it
 * cannot spin.
 */
#include "core/write_all.h"

namespace orvenna {

bool write_all(QIODevice* device, QByteArrayView bytes, QString* error)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = device->write(bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            if (error)
                *error = device->errorString();
            return false;
        }
        written += n;
    }
    return true;
}

}  // namespace orvenna

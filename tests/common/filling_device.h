#pragma once
// A write-only device that passes `budget` bytes on to its target and then
// fails as a full disk does.

#include <QIODevice>

namespace orvenna::test {

class FillingDevice : public QIODevice {
public:
    FillingDevice(QIODevice* target, qint64 budget) : target_(target), budget_(budget) { open(WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (budget_ <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = qMin(len, budget_);
        budget_ -= n;
        return target_->write(data, n);
    }

private:
    QIODevice* target_;
    qint64 budget_;
};

}  // namespace orvenna::test

#pragma once
// A field for a passphrase that never holds it as a QString: each typed
// character goes straight into guarded memory (core/secret_bytes.h), which
// is left out of a core dump and wiped when the field goes. What the
// field shows is one dot per character. Typing, Backspace, an input
// method's committed text and pasting are taken; nothing can be copied out.

#include <QWidget>

#include "core/secret_bytes.h"

namespace orvenna {

class PassphraseField : public QWidget {
    Q_OBJECT
public:
    explicit PassphraseField(QWidget* parent = nullptr);

    const SecretBytes& passphrase() const { return secret_; }
    std::size_t characters() const { return secret_.utf8_characters(); }
    void clear();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void add_text(const QString& text);

    SecretBytes secret_;
};

}  // namespace orvenna

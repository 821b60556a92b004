/*
 * Hangs a validator on a line edit that tests each candidate text for length, forbidden
 * characters, first character and a lossless trip through Windows-1251.
 */
#include "editor/typed_text_widget.h"

#include "platform/cp1251.h"

#include <QLineEdit>
#include <QValidator>

namespace vokarin {
namespace {

class TypedTextValidator : public QValidator {
  public:
    TypedTextValidator(QLineEdit* edit, int characters, QString forbidden, QString forbiddenFirst)
        : QValidator(edit), characters_(characters), forbidden_(std::move(forbidden)),
          forbiddenFirst_(std::move(forbiddenFirst)) {
        // The edit's text() is already the candidate while it is validated.
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { accepted_ = text.size(); });
    }

    State validate(QString& input, int&) const override {
        // Over the limit a text may still shrink: with a limit of 10 and 15 characters recorded
        // from textChanged, 14 are accepted and 16 refused.
        if (input.size() > characters_ && input.size() > accepted_)
            return Invalid;
        for (QChar c : forbidden_)
            if (input.contains(c))
                return Invalid;
        if (!input.isEmpty() && forbiddenFirst_.contains(input.front()))
            return Invalid;
        // A character the code page lacks comes back as '?', so the texts differ; a '?' that was
        // typed survives the trip.
        const std::string utf8 = input.toStdString();
        if (cp1251ToUtf8(utf8ToCp1251(utf8)) != utf8)
            return Invalid;
        return Acceptable;
    }

  private:
    qsizetype accepted_ = 0;
    int characters_;
    QString forbidden_;
    QString forbiddenFirst_;
};

} // namespace

void limitTypedText(QLineEdit* edit, int characters, const QString& forbidden,
                    const QString& forbiddenFirst) {
    edit->setValidator(new TypedTextValidator(edit, characters, forbidden, forbiddenFirst));
}

} // namespace vokarin

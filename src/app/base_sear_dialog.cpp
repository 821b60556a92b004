#include "app/base_sear_dialog.h"

#include "platform/message_sink.h"
#include "ui/dialog_buttons.h"
#include "ui/ui_text.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <optional>

namespace vokarin {
namespace {

// What a box holds: any text, a date or a time of day.
enum class BoxKind { Text, Date, Time };

// One box: the member it edits, the characters it keeps and its kind.
struct SearchBox {
    const char* name;
    size_t offset;
    size_t limit;
    BoxKind kind;
};

constexpr std::array<SearchBox, 9> kBoxes = {{
    {"testName", offsetof(SearchCondition, testName), 63, BoxKind::Text},
    {"dateFrom", offsetof(SearchCondition, dateFrom), 10, BoxKind::Date},
    {"dateTo", offsetof(SearchCondition, dateTo), 10, BoxKind::Date},
    {"timeFrom", offsetof(SearchCondition, timeFrom), 8, BoxKind::Time},
    {"timeTo", offsetof(SearchCondition, timeTo), 8, BoxKind::Time},
    {"subjectName", offsetof(SearchCondition, subjectName), 63, BoxKind::Text},
    {"birthFrom", offsetof(SearchCondition, birthFrom), 10, BoxKind::Date},
    {"birthTo", offsetof(SearchCondition, birthTo), 10, BoxKind::Date},
    {"sex", offsetof(SearchCondition, sex), 1, BoxKind::Text},
}};

// The box's text as it is stored: dates and times in the form the search
// reads, nothing when the text is not one.
std::optional<std::string> storedText(const SearchBox& box, const std::string& text) {
    switch (box.kind) {
    case BoxKind::Date:
        return typedDate(text);
    case BoxKind::Time:
        return typedTime(text);
    case BoxKind::Text:
        break;
    }
    return text;
}

char* member(SearchCondition& condition, const SearchBox& box) {
    return reinterpret_cast<char*>(&condition) + box.offset;
}

} // namespace

CBaseSear::CBaseSear(const SearchCondition& condition, QWidget* parent)
    : QDialog(parent), condition_(condition) {
    setWindowTitle(uiText("Условие поиска записей"));
    terminateTexts(condition_);
    for (size_t i = 0; i < kBoxes.size(); ++i) {
        auto* box = new QLineEdit(fromCp1251(member(condition_, kBoxes[i])), this);
        box->setObjectName(kBoxes[i].name);
        box->setMaxLength(static_cast<int>(kBoxes[i].limit));
        boxes_[i] = box;
    }

    auto* grid = new QGridLayout(this);
    // A label before its box; `column` 0 for the first box of a row, 2 for
    // the second ("до") box. The two text boxes take the whole row.
    auto place = [&](const QString& text, int box, int row, int column) {
        auto* label = new QLabel(text, this);
        label->setBuddy(boxes_[box]);
        grid->addWidget(label, row, column);
        grid->addWidget(boxes_[box], row, column + 1, 1, box == 0 || box == 5 ? 3 : 1);
    };
    const QString until = uiText(" -  до");
    place(uiText("Тест:"), 0, 0, 0);
    place(uiText("Дата с:"), 1, 1, 0);
    place(until, 2, 1, 2);
    place(uiText("Время с:"), 3, 2, 0);
    place(until, 4, 2, 2);
    place(uiText("Испытуемый:"), 5, 3, 0);
    place(uiText("Дата рождения с:"), 6, 4, 0);
    place(until, 7, 4, 2);
    place(uiText("Пол:"), 8, 5, 0);

    QDialogButtonBox* buttons = dialogButtons(this);
    QPushButton* erase = buttons->addButton(uiText("Стереть"), QDialogButtonBox::ResetRole);
    erase->setObjectName("eraseButton");
    erase->setAutoDefault(false);
    connect(erase, &QPushButton::clicked, this, &CBaseSear::erase);
    grid->addWidget(buttons, 6, 0, 1, 4);
}

void CBaseSear::erase() {
    for (QLineEdit* box : boxes_)
        box->clear();
}

void CBaseSear::accept() {
    SearchCondition accepted{};
    for (size_t i = 0; i < kBoxes.size(); ++i) {
        const std::optional<std::string> text = storedText(kBoxes[i], toCp1251(boxes_[i]->text()));
        if (!text) {
            // A bound that is not read as one would silently match every run.
            const char* form = kBoxes[i].kind == BoxKind::Date
                                   ? "«%1» — не дата. Введите дату в виде ДД.ММ.ГГГГ, например "
                                     "04.01.2027."
                                   : "«%1» — не время. Введите время в виде ЧЧ:ММ:СС, например "
                                     "08:30:00.";
            messageSink().show(toCp1251(uiText(form).arg(boxes_[i]->text())), MessageButtons::Ok);
            boxes_[i]->setFocus();
            boxes_[i]->selectAll();
            return;
        }
        std::memcpy(member(accepted, kBoxes[i]), text->data(),
                    std::min(text->size(), kBoxes[i].limit));
    }
    condition_ = accepted;
    QDialog::accept();
}

} // namespace vokarin

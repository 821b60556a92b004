#include "app/base_sear_dialog.h"

#include "app/dialog_buttons.h"
#include "app/ui_text.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

namespace vokarin {
namespace {

// One box: the member it edits and the characters it keeps.
struct SearchBox {
    const char* name;
    size_t offset;
    size_t limit;
};

constexpr std::array<SearchBox, 9> kBoxes = {{
    {"testName", offsetof(SearchCondition, testName), 63},
    {"dateFrom", offsetof(SearchCondition, dateFrom), 10},
    {"dateTo", offsetof(SearchCondition, dateTo), 10},
    {"timeFrom", offsetof(SearchCondition, timeFrom), 8},
    {"timeTo", offsetof(SearchCondition, timeTo), 8},
    {"subjectName", offsetof(SearchCondition, subjectName), 63},
    {"birthFrom", offsetof(SearchCondition, birthFrom), 10},
    {"birthTo", offsetof(SearchCondition, birthTo), 10},
    {"sex", offsetof(SearchCondition, sex), 1},
}};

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
    std::memset(&condition_, 0, sizeof condition_);
    for (size_t i = 0; i < kBoxes.size(); ++i) {
        const std::string text = toCp1251(boxes_[i]->text());
        std::memcpy(member(condition_, kBoxes[i]), text.data(),
                    std::min(text.size(), kBoxes[i].limit));
    }
    QDialog::accept();
}

} // namespace vokarin

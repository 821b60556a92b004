/*
 * Fills a form from a working copy of a tone record, reads it back with checks, and turns the
 * result into sound to draw, play or hand over. showRecord goes from record to fields once;
 * takeFields goes the other way and is the gate before each action: synthesize calls it first, and
 * showWaveform, play and accept stop when it fails. Leaving a duration field runs it too, to
 * refresh the total. The caller's record is held by reference, so it must outlive the dialog, and
 * only accept writes to it.
 */
#include "authoring/single_audio_dialog.h"

#include "authoring/single_disp_dialog.h"
#include "authoring/tone_playback.h"
#include "devices/c_sound_device.h"
#include "platform/message_sink.h"
#include "protocol/token_scanner.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>
#include <cstring>
#include <ctime>

namespace vokarin {
namespace {

// The largest int16_t, so a value that passes parseField fits the segment's fields.
constexpr int kFieldMax = 32767;

// An entry's position is the number stored in the segment, here and in the level list below, so
// reordering either changes what existing records mean.
const char* const kWaveformTexts[] = {"Выкл", "Синус", "Меандр", "Шум", "R-щелчек", "C-щелчек"};
const char* const kLevelTexts[] = {"Max",    "-10 дБ", "-20 дБ", "-30 дБ",
                                   "-40 дБ", "-50 дБ", "-60 дБ"};

QLineEdit* integerField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setMaxLength(12);
    return field;
}

template <size_t N> QComboBox* list(const char* const (&texts)[N], QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const char* text : texts)
        box->addItem(uiText(text));
    return box;
}

void showInteger(QLineEdit* field, int value) {
    field->setText(QString::number(value));
}

// A number outside the list shows as no selection, and chosen then keeps the record's own: a
// waveform of 9 against these six entries comes back as 9 unless the user picks another.
void select(QComboBox* box, int index) {
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// The list's index, or `kept` when nothing is selected.
int16_t chosen(const QComboBox* box, int16_t kept) {
    return box->currentIndex() >= 0 ? static_cast<int16_t>(box->currentIndex()) : kept;
}

// Parses into an int, so 40000 is seen as too large instead of wrapping in int16_t. The whole
// trimmed text has to be consumed: " 25 " gives 25, while an empty text, "12a", "+5" and "-3" give
// nothing.
std::optional<int16_t> parseField(const QString& text) {
    const std::string digits = text.trimmed().toStdString();
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value < 0 || value > kFieldMax)
        return std::nullopt;
    return static_cast<int16_t>(value);
}

// Clearing first leaves no tail of a longer old text, and the copy stops at size - 1, so the last
// byte stays zero whatever the length.
void setText(char* field, size_t size, const QString& text) {
    const std::string bytes = toCp1251(text);
    std::memset(field, 0, size);
    std::memcpy(field, bytes.data(), std::min(bytes.size(), size - 1));
}

// strnlen keeps the read inside the field even when no terminating zero is there.
QString text(const char* field, size_t size) {
    return fromCp1251(std::string(field, strnlen(field, size)));
}

} // namespace

// Widgets are created in the order Tab should visit them. showRecord comes last because it writes
// to the fields, the total and the buttons, which must all exist by then.
CSingleAudio::CSingleAudio(ToneParams& record, std::string programFolder, QWidget* parent)
    : QDialog(parent), target_(record), record_(record), programFolder_(std::move(programFolder)) {
    setWindowTitle(uiText("Параметры звука"));
    name_ = new QLineEdit(this);
    name_->setObjectName("name");
    // cp1251 takes one byte a character, so this limit leaves room for the terminating zero.
    name_->setMaxLength(static_cast<int>(sizeof record_.name) - 1);
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName("fileName");
    fileName_->setMaxLength(static_cast<int>(sizeof record_.fileName) - 1);
    auto* nameLabel = new QLabel(uiText("Имя стимула:"), this);
    nameLabel->setBuddy(name_);
    auto* fileLabel = new QLabel(uiText("Имя файла"), this);
    fileLabel->setBuddy(fileName_);

    auto* segments = new QGridLayout;
    const QString headers[] = {uiText("Длительность (мс)"), uiText("Фронт (мс)"),
                               uiText("Спад (мс)"),         uiText("Тип"),
                               uiText("Частота (Гц)"),      uiText("Громкость")};
    const QString left = uiText("Левый канал");
    const QString right = uiText("Правый канал");
    segments->addWidget(new QLabel(left, this), 0, 3, 1, 3, Qt::AlignCenter);
    segments->addWidget(new QLabel(right, this), 0, 6, 1, 3, Qt::AlignCenter);
    std::array<QLabel*, 9> headerLabels{};
    for (int column = 0; column < 9; ++column) {
        // The first three columns have their own headers and the last three headers serve both
        // ears: column 7 gives 3 + (7 - 3) % 3 = 4, the frequency.
        const QString& header = headers[column < 3 ? column : 3 + (column - 3) % 3];
        headerLabels[static_cast<size_t>(column)] = new QLabel(header, this);
        segments->addWidget(headerLabels[static_cast<size_t>(column)], 1, column);
    }
    for (int r = 0; r < kToneSegments; ++r) {
        SegmentFields& row = rows_[static_cast<size_t>(r)];
        // A braced list is evaluated left to right, so the fields are created, and reached by Tab,
        // across the row.
        row = {integerField(this),         integerField(this), integerField(this),
               list(kWaveformTexts, this), integerField(this), list(kLevelTexts, this),
               list(kWaveformTexts, this), integerField(this), list(kLevelTexts, this)};
        QWidget* const fields[] = {row.duration,      row.rise,           row.fall,
                                   row.leftWaveform,  row.leftFrequency,  row.leftLevel,
                                   row.rightWaveform, row.rightFrequency, row.rightLevel};
        const char* const names[] = {"duration",      "rise",           "fall",
                                     "leftWaveform",  "leftFrequency",  "leftLevel",
                                     "rightWaveform", "rightFrequency", "rightLevel"};
        for (int column = 0; column < 9; ++column) {
            QWidget* field = fields[column];
            field->setObjectName(QStringLiteral("%1%2").arg(names[column]).arg(r + 1));
            const QString channel = column < 3 ? QString() : (column < 6 ? left : right) + ", ";
            // Only the first row's fields are buddies of the header labels, so this name is what
            // tells the rows and the two ears apart for a screen reader.
            field->setAccessibleName(
                QStringLiteral("%1 %2: %3%4")
                    .arg(uiText("Сегмент"))
                    .arg(r + 1)
                    .arg(channel, headerLabels[static_cast<size_t>(column)]->text()));
            segments->addWidget(field, r + 2, column);
            if (r == 0)
                headerLabels[static_cast<size_t>(column)]->setBuddy(field);
        }
        // Only durations count towards the total, so only they are watched.
        row.duration->installEventFilter(this);
    }

    total_ = new QLineEdit(this);
    total_->setObjectName("total");
    total_->setReadOnly(true);
    total_->setFocusPolicy(Qt::NoFocus);
    auto* totalLabel = new QLabel(uiText("Общая длительность (мс)"), this);
    totalLabel->setBuddy(total_);

    // One row in a fixed order, made in that order so that Tab follows it on
    // every desktop (a button box would order the buttons by the desktop's
    // rules, and Tab would no longer go left to right).
    show_ = new QPushButton(uiText("Показать"), this);
    show_->setObjectName("show");
    play_ = new QPushButton(uiText("Проиграть"), this);
    play_->setObjectName("play");
    accept_ = new QPushButton(uiText("Принять"), this);
    accept_->setObjectName("accept");
    accept_->setDefault(true);
    auto* cancel = new QPushButton(uiText("Отменить"), this);
    cancel->setObjectName("cancel");
    // An autoDefault button becomes the default while it has the focus; with that off, Enter stays
    // with accept_.
    for (QPushButton* button : {show_, play_, cancel})
        button->setAutoDefault(false);
    connect(accept_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(show_, &QPushButton::clicked, this, &CSingleAudio::showWaveform);
    connect(play_, &QPushButton::clicked, this, &CSingleAudio::play);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(show_);
    buttons->addWidget(play_);
    buttons->addStretch();
    buttons->addWidget(accept_);
    buttons->addWidget(cancel);

    auto* names = new QGridLayout;
    names->addWidget(nameLabel, 0, 0);
    names->addWidget(name_, 0, 1);
    names->addWidget(fileLabel, 1, 0);
    names->addWidget(fileName_, 1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(totalLabel);
    bottom->addWidget(total_);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(segments);
    layout->addLayout(bottom);
    layout->addLayout(buttons);
    showRecord();
    name_->setFocus();
}

void CSingleAudio::showRecord() {
    name_->setText(text(record_.name, sizeof record_.name));
    fileName_->setText(text(record_.fileName, sizeof record_.fileName));
    for (int r = 0; r < kToneSegments; ++r) {
        const ToneSegment& s = record_.segments[r];
        const SegmentFields& row = rows_[static_cast<size_t>(r)];
        showInteger(row.duration, s.duration);
        showInteger(row.rise, s.rise);
        showInteger(row.fall, s.fall);
        select(row.leftWaveform, s.leftWaveform);
        showInteger(row.leftFrequency, s.leftFrequency);
        select(row.leftLevel, s.leftLevel);
        select(row.rightWaveform, s.rightWaveform);
        showInteger(row.rightFrequency, s.rightFrequency);
        select(row.rightLevel, s.rightLevel);
    }
    // The total is summed from the segments and replaces the one stored in the record. At 0 there
    // is no sound to show, play or accept, so the three buttons are disabled.
    int total = 0;
    for (const ToneSegment& s : record_.segments)
        total += s.duration;
    record_.totalMs = total;
    showInteger(total_, total);
    for (QPushButton* button : {accept_, show_, play_})
        button->setEnabled(total > 0);
}

// Fills a separate copy and assigns it to record_ only after the last field has passed, so a bad
// entry leaves the whole record as it was, names included.
bool CSingleAudio::takeFields() {
    ToneParams taken = record_;
    setText(taken.name, sizeof taken.name, name_->text());
    setText(taken.fileName, sizeof taken.fileName, fileName_->text());
    // Summed in an int: eight segments of 32767 ms come to 262136, far beyond int16_t.
    int total = 0;
    for (int r = 0; r < kToneSegments; ++r) {
        ToneSegment& s = taken.segments[r];
        const SegmentFields& row = rows_[static_cast<size_t>(r)];
        const std::pair<QLineEdit*, int16_t*> integers[] = {
            {row.duration, &s.duration},
            {row.rise, &s.rise},
            {row.fall, &s.fall},
            {row.leftFrequency, &s.leftFrequency},
            {row.rightFrequency, &s.rightFrequency}};
        for (const auto& [field, value] : integers) {
            const std::optional<int16_t> parsed = parseField(field->text());
            if (!parsed) {
                // The message and the setFocus below can take the focus from a duration field. The
                // flag keeps eventFilter from starting another check, and a second message, in the
                // meantime.
                checking_ = true;
                messageSink().show(toCp1251(uiText("Введите целое число от 0 до 32767.")),
                                   MessageButtons::Ok);
                field->setFocus();
                field->selectAll();
                checking_ = false;
                return false;
            }
            *value = *parsed;
        }
        s.leftWaveform = chosen(row.leftWaveform, s.leftWaveform);
        s.leftLevel = chosen(row.leftLevel, s.leftLevel);
        s.rightWaveform = chosen(row.rightWaveform, s.rightWaveform);
        s.rightLevel = chosen(row.rightLevel, s.rightLevel);
        total += s.duration;
    }
    taken.totalMs = total;
    record_ = taken;
    showInteger(total_, total);
    // Entering a positive duration and leaving its field brings the buttons back, through
    // updateTotal.
    for (QPushButton* button : {accept_, show_, play_})
        button->setEnabled(total > 0);
    return true;
}

bool CSingleAudio::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a duration field; not the focus going to another window.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            updateTotal();
    }
    // The event is only observed here; passing it on lets the field do its own work on losing the
    // focus.
    return QDialog::eventFilter(watched, event);
}

// The result can be dropped: on a bad field takeFields has already shown the message, and no
// further step depends on it.
void CSingleAudio::updateTotal() {
    takeFields();
}

// Called before each use of sound_, since the fields may have changed after the last one. It is
// false only for a bad field; a non-zero precomputed gives true with sound_ left as it was.
bool CSingleAudio::synthesize() {
    if (!takeFields())
        return false;
    if (record_.precomputed == 0)
        sound_ = synthesizeTone(record_, static_cast<uint32_t>(std::time(nullptr)));
    return true;
}

void CSingleAudio::showWaveform() {
    if (!synthesize())
        return;
    // The preview borrows the buffers of sound_, which must not be rebuilt while it is open; exec
    // blocks until it closes. The left channel's size is used for both.
    CSingleDisp preview(static_cast<int>(sound_.left.size()), sound_.left.data(),
                        sound_.right.data(), programFolder_, this);
    preview.exec();
}

void CSingleAudio::play() {
    if (!synthesize() || sound_.left.empty())
        return;
    CSoundDevice device;
    playToneFrames(toneStereoFrames(sound_), programFolder_, device);
}

// Everything that can refuse comes first; the frames and the record are then set together, just
// before the dialog closes as accepted. With precomputed at 0 the sound is made anew, so the
// frames match the fields as they stand now and not an earlier preview.
void CSingleAudio::accept() {
    // The total is tested although the button is disabled at 0: Enter pressed in a duration field
    // just changed to 0 gets here before the field is left.
    if (!synthesize() || record_.totalMs <= 0)
        return;
    const ToneFileNameProblem problem =
        toneFileNameProblem(TokenScanner::asWord(toCp1251(fileName_->text())));
    if (problem != ToneFileNameProblem::None) {
        messageSink().show(toCp1251(problem == ToneFileNameProblem::Empty
                                        ? uiText("Введите имя файла.")
                                        : uiText("Имя файла не должно содержать папку.")),
                           MessageButtons::Ok);
        fileName_->setFocus();
        return;
    }
    frames_ = toneStereoFrames(sound_);
    target_ = record_;
    QDialog::accept();
}

// On acceptance the dialog has already written the record through its reference. The frames are
// copied out here because they belong to the dialog, which is destroyed on return; on Cancel
// neither argument is changed.
bool ToneDialogEditor::edit(ToneParams& record, std::vector<int16_t>& frames) {
    CSingleAudio dialog(record, programFolder_, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    frames = dialog.frames();
    return true;
}

} // namespace vokarin

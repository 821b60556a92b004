// Tab moves through every control of each dialog in reading order: top to
// bottom, and left to right within a row; every control that takes the
// focus is reached.
#include "app/about_dialog.h"
#include "app/base_open_dialog.h"
#include "app/base_sear_dialog.h"
#include "app/main_menu_dialog.h"
#include "app/pat_card_edit_dialog.h"
#include "app/sel_lang_dialog.h"
#include "app/start_new_task_dialog.h"
#include "app/syn_param_dialog.h"
#include "app/syn_test_dialog.h"
#include "app/vokarin_list_dialog.h"
#include "authoring/single_audio_dialog.h"
#include "authoring/single_disp_dialog.h"
#include "authoring/tone_params.h"
#include "database/run_base.h"
#include "editor/add_trials_dialog.h"
#include "editor/change_trials_dialog.h"
#include "editor/complex_trial_dialog.h"
#include "editor/delay_param_dialog.h"
#include "editor/edit_text_lines_dialog.h"
#include "editor/protocol_edit_dialog.h"
#include "editor/responce_dialog.h"
#include "editor/select_colors_dialog.h"
#include "editor/select_stim_dialog.h"
#include "editor/simple_trial_dialog.h"
#include "editor/text_font_dialog.h"
#include "editor/text_line_position_dialog.h"
#include "editor_pages_fixture.h"
#include "protocol/protocol_edit.h"
#include "protocol/stimulus_kind_table.h"
#include "protocol/task_list.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

using namespace vokarin;
using namespace vokarin::test;

namespace {

QString describe(QWidget* w) {
    // The edit inside a spin box or an editable list is named by its owner.
    if (w->objectName().isEmpty() && w->parentWidget() && w->parentWidget()->focusProxy() == w)
        w = w->parentWidget();
    // The result reads like QPushButton ok "OK": the class first, then the object name and the
    // caption where there are any. It serves the failure messages of readingOrder.
    QString text = w->metaObject()->className();
    if (!w->objectName().isEmpty())
        text += " " + w->objectName();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        text += " \"" + button->text() + "\"";
    return text;
}

QRect placeIn(QWidget* window, QWidget* w) {
    // Window coordinates make widgets with different parents comparable. The window must be an
    // ancestor of the widget, as mapTo requires.
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// B comes after A when it lies below A, beside it to the right, or in a
// column of its own to the right (a column of buttons beside the content).
bool comesAfter(const QRect& a, const QRect& b) {
    // Rows may overlap a little. With a spanning y 10 to 29, a b that starts at 27 is below it by
    // the two-pixel allowance, and a taller b spanning 20 to 49 is below it because its centre,
    // 34, lies past 29.
    const bool below = b.top() >= a.bottom() - 2 || b.center().y() > a.bottom();
    const bool sameRow = b.top() < a.bottom() && b.bottom() > a.top();
    // The last test ignores height altogether, so a step from the bottom of the content up to the
    // first button of a column on the right still counts as forward. A step to the left must go
    // down to count.
    return below || (sameRow && b.left() > a.left()) || b.left() >= a.right();
}

// The widgets Tab visits from the focus widget until it comes back.
QList<QWidget*> tabChain(QWidget* window) {
    QList<QWidget*> chain;
    QWidget* first = QApplication::focusWidget();
    if (!first)
        return chain;
    chain << first;
    // The limit ends the walk if the focus never returns to a visited widget; a dialog with more
    // than 201 stops would be cut short here.
    for (int i = 0; i < 200; ++i) {
        // The key goes to whatever has the focus now, as it would from a real keyboard, so a
        // widget that handles Tab itself takes part with its own behaviour.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // Any visited widget ends the walk, not just the first one. If a control keeps the Tab key
        // for itself, the focus stays put, the chain ends there and the controls after it are
        // reported as missed.
        if (chain.contains(now))
            break;
        chain << now;
    }
    Q_UNUSED(window);
    return chain;
}

// Every visible, enabled widget that Tab should reach.
QList<QWidget*> tabStops(QWidget* window) {
    QList<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Visibility is asked relative to the window, which leaves out the controls on tab pages
        // that are not showing. Widgets that take the focus by click alone are skipped, and so are
        // those with a focus proxy, since the focus lands on the proxy.
        if (!w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) ||
            w->focusProxy())
            continue;
        stops << w;
    }
    return stops;
}

using MakeDialog = std::function<std::unique_ptr<QWidget>()>;

// Lays out dialog button boxes as the desktop named does (each desktop
// places the buttons in an order of its own).
class ButtonLayoutStyle : public QProxyStyle {
  public:
    // The base style is fixed to Fusion, so the sizes and places compared do not depend on the
    // style of the desktop running the test. QProxyStyle takes ownership of the style it is given.
    explicit ButtonLayoutStyle(QDialogButtonBox::ButtonLayout layout)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), layout_(layout) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // Just this one hint is replaced; QDialogButtonBox reads it to decide the order of its
        // buttons.
        if (hint == SH_DialogButtonLayout)
            return layout_;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

  private:
    QDialogButtonBox::ButtonLayout layout_;
};

} // namespace

// Lets the test table carry a MakeDialog as a column. The macro specialises a Qt template, so it
// has to stand outside every namespace.
Q_DECLARE_METATYPE(MakeDialog)

class TabOrderTest : public QObject {
    Q_OBJECT

    EditorFolder folder_;
    CRunBase base_{""};
    Protocol protocol_;
    TestList tests_;
    ToneParams tone_{};

  private Q_SLOTS:
    // Runs once, before readingOrder_data and the rows, so the protocol, run table, test list and
    // tone are ready when the dialogs are built. All rows share these objects.
    void initTestCase() {
        QVERIFY(folder_.readTest(protocol_, kPagesProtocol));
        QVERIFY(base_.CreateRunTable(folder_.path("VKRBASE.DBF")));
        tests_.append({"Test 0", "T0.PRO", "T0"});
        tests_.append({"Test 1", "T1.PRO", "T1"});
        // A sound with its name, file and one segment: every button is on.
        std::strcpy(tone_.name, "Sound1");
        std::strcpy(tone_.fileName, "Sound1.WAV");
        tone_.segments[0] = {100, 5, 5, kWaveSine, kWaveSine, 1000, 1000, 0, 0};
    }

    void readingOrder_data() {
        QTest::addColumn<MakeDialog>("make");
        QTest::addColumn<int>("buttonLayout");
        QTest::addColumn<bool>("english");
        // The lambdas below run in readingOrder, after this function has returned. Capturing p by
        // reference works because it refers to the member protocol_, which lives as long as the
        // test object.
        const Protocol& p = protocol_;
        // Each dialog gives eight rows: four button layouts, each in Russian and English. The rows
        // store the function that makes the dialog and not the dialog itself, because the style
        // and language must be set before it is built.
        auto add = [](const char* name, MakeDialog make) {
            const std::pair<const char*, QDialogButtonBox::ButtonLayout> layouts[] = {
                {"Windows", QDialogButtonBox::WinLayout},
                {"KDE", QDialogButtonBox::KdeLayout},
                {"GNOME", QDialogButtonBox::GnomeLayout},
                {"macOS", QDialogButtonBox::MacLayout}};
            for (const auto& [desktop, layout] : layouts)
                for (bool english : {false, true})
                    QTest::addRow("%s, %s, %s", name, desktop, english ? "English" : "Russian")
                        << make << int(layout) << english;
        };
        add("Параметры звука", [this] { return std::make_unique<CSingleAudio>(tone_, ""); });
        add("Задайте (измените) параметры пробы",
            [&p] { return std::make_unique<CComplexTrial>(p, ComplexTrialInput{}, true); });
        add("Задайте параметры проб", [&p] { return std::make_unique<CSimpleTrial>(p); });
        add("Добавить пробы", [&p] { return std::make_unique<CAddTrials>(p); });
        add("Выбор стимула", [&p] { return std::make_unique<CSelectStim>(p, isImpulse); });
        add("Интервал", [] { return std::make_unique<CDelayParam>(); });
        add("Изменения меток", [] { return std::make_unique<CChangeTrials>(1, 2); });
        add("Параметры ответной реакции", [] { return std::make_unique<CResponce>(RuleInput{}); });
        add("Выбор цвета", [] { return std::make_unique<CSelectColors>(); });
        add("Параметры расположения текста",
            [] { return std::make_unique<CTextLinePosition>(TextPlacement{}); });
        add("Изменение параметров текстовых стимулов",
            [this] { return std::make_unique<CEditTextLines>(protocol_, protocol_, false); });
        add("Список тестов",
            [this] { return std::make_unique<CVokarinList>(tests_, true, "/nonexistent/"); });
        add("Начать новый тест", [] {
            StartNewTask task;
            task.testNames = {"One", "Two"};
            return std::make_unique<CStartNewTask>(task);
        });
        add("Найти", [] { return std::make_unique<CBaseSear>(SearchCondition{}); });
        add("Карточка", [] { return std::make_unique<CPatCardEdit>(RunHeader{}); });
        add("Язык", [] {
            // The dialog gets only the address of the list and is used after the lambda has
            // returned, so the list must be static. The same goes for the samples further down.
            static const std::vector<std::string> names = {"Russian", "English"};
            return std::make_unique<CSelLang>(&names);
        });
        add("Параметры синхронизации",
            [] { return std::make_unique<CSynParam>(SynParamSettings{}); });
        add("О программе", [] { return std::make_unique<CAboutDlg>(); });
        add("Главное меню", [] { return std::make_unique<CVokarinDlg>(); });
        add("Тестовый сигнал", [] { return std::make_unique<SynTest>(1); });
        add("Шрифт", [] { return std::make_unique<TextFontDialog>(defaultTextFont(), 0); });
        add("Звуковой сигнал", [] {
            static const int16_t samples[4] = {0, 1000, -1000, 0};
            return std::make_unique<CSingleDisp>(4, samples, samples, "");
        });
        // The same dialog as an earlier row, but with its second tab showing. Only visible
        // controls are counted, so each tab needs a row of its own.
        add("Изменить атрибуты", [this] {
            auto sheet = std::make_unique<CEditTextLines>(protocol_, protocol_, false);
            sheet->findChild<QTabWidget*>()->setCurrentIndex(1);
            return sheet;
        });
        add("Список записей", [this] {
            return std::make_unique<CBaseOpen>(base_, folder_.folder(), ReportEnvironment{});
        });
        add("Редактирование протокола предъявления", [this] {
            return std::make_unique<CProtocolEdit>("Pages", folder_.path("TEST/TEST.PRO"), "TEST",
                                                   -1);
        });
        // One entry for each tab of the protocol editor, numbered from 1 in the row name. A new
        // tab is covered as soon as kTabCount includes it.
        for (int tab = 0; tab < CEditTaskParam::kTabCount; ++tab) {
            const std::string name =
                "Изменение параметров протокола, вкладка " + std::to_string(tab + 1);
            // The loop variable is captured by value, since the lambda runs long after the loop
            // has ended. The name needs to last just for this call, because addRow formats it into
            // the row's own tag.
            add(name.c_str(), [this, tab] {
                auto sheet = std::make_unique<CEditTaskParam>(
                    protocol_, folder_.path("TEST/TEST.PRO"), false, folder_.folder());
                sheet->tabs()->setCurrentIndex(tab);
                return sheet;
            });
        }
    }
    void readingOrder() {
        QFETCH(MakeDialog, make);
        QFETCH(int, buttonLayout);
        QFETCH(bool, english);
        // The optional creates the language switch for English rows alone. It is declared before
        // the dialog, so it is destroyed after it and the language holds for the dialog's whole
        // life.
        std::optional<ScopedEnglish> language;
        if (english)
            language.emplace();
        // Set before the dialog is built, so that its button box is laid out in the wanted order
        // from the start. QApplication owns the new style and deletes the one it replaces.
        QApplication::setStyle(
            new ButtonLayoutStyle(static_cast<QDialogButtonBox::ButtonLayout>(buttonLayout)));
        RecordingMessageSink sink;
        std::unique_ptr<QWidget> dialog = make();
        dialog->show();
        // There is no focus widget until the window is active, and tabChain starts from the focus
        // widget.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get(), test::kPatienceMs));
        QVERIFY2(QApplication::focusWidget(), "nothing has the focus");
        const QList<QWidget*> chain = tabChain(dialog.get());

        QStringList backward;
        for (qsizetype i = 0; i < chain.size(); ++i) {
            // The remainder closes the ring. With three controls the steps 0 to 1, 1 to 2 and 2 to
            // 0 are checked, and 2 to 0 is the one step back that is allowed. A lone control is
            // compared with itself, which also counts as that one step.
            QWidget* next = chain[(i + 1) % chain.size()];
            if (!comesAfter(placeIn(dialog.get(), chain[i]), placeIn(dialog.get(), next)))
                backward << describe(chain[i]) + " -> " + describe(next);
        }
        // Once back from the last control to the first, and no other time.
        QVERIFY2(backward.size() <= 1, qPrintable("Tab goes back: " + backward.join("; ")));
        // Order alone would not show a control left out of the ring, so the visited widgets are
        // also checked against those that should be reachable.
        QStringList missed;
        for (QWidget* stop : tabStops(dialog.get()))
            if (!chain.contains(stop))
                missed << describe(stop);
        QVERIFY2(missed.isEmpty(), qPrintable("not reached by Tab: " + missed.join(", ")));
    }
};

QTEST_MAIN(TabOrderTest)
#include "test_tab_order.moc"

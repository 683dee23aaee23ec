// Interaction modes: the prompt, the pick state of the active view and its cursor.

#include <QtTest>

#include "tests/support/dialoganswerer.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/documentcommon.h"
#include "editor/core/documentview.h"
#include "editor/core/editorframe.h"
#include "editor/core/interactionmodes.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/viewcursors.h"

namespace {

// Stands in for the main window. It keeps the last prompt text for the tests to read and drops all
// other output; frameWidget() returns null, so nothing may rely on a parent widget from it.
class PromptFrame : public EditorFrame
{
public:
    QWidget *frameWidget() override { return nullptr; }
    void appendHistory(const QString &) override {}
    void setCommandPrompt(const QString &text) override { prompt = text; }
    void showStatusMessage(const QString &) override {}
    void clearHistory() override {}
    QString prompt;
};

// A marker that equals no prompt in the table below. If it is still in the frame after a call, the
// call has not written a prompt.
const QString Unchanged = QStringLiteral("(не менялось)");

} // namespace

class TestModes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modes_data();
    void modes();
    void onlyTheActiveViewChanges();
    void outOfRangeAndNoDocument();
    void planeDialogClosedEntersNoMode();

private:
    MacroAnalizer m_facade;
    PromptFrame m_frame;
    // Valid between init() and cleanup(). A test that closes the window itself has to put a new
    // one here before it ends, because cleanup() uses the pointer without a check.
    DocumentCommon *m_window = nullptr;
};

void TestModes::init()
{
    // The frame is set before the window is opened. The marker is written last, so a prompt set
    // while the window opens cannot be mistaken for one set by the test.
    m_facade.setFrame(&m_frame);
    m_window = m_facade.newDocumentWindow(false);
    m_frame.prompt = Unchanged;
}

void TestModes::cleanup()
{
    // The modified flag is cleared first so that close() acts on a window that counts as
    // unchanged.
    m_window->setModified(false);
    m_window->close();
    // Deferred deletions otherwise wait for the event loop. Delivering them here makes them happen
    // before the next init() opens another window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One row per mode, named after its number, so a failure tells the mode directly. Prompts are
// compared character by character, including spelling and the trailing space, so a text changed in
// the editor has to be changed here too. Cursor 0 goes with entering points, sizes, vectors or
// angles, and cursor 1 with picking or editing objects that exist already.
void TestModes::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("prompt"); // null: left as it was
    QTest::addColumn<int>("pickState");
    QTest::addColumn<int>("cursor");     // -1: the default arrow
    // Pick state 8 is shared by modes that take a starting point with nothing before it, such as
    // 0, 1, 3, 11 and 13. A change to how the view handles state 8 therefore reaches several
    // commands at once.
    QTest::newRow("0") << 0 << QStringLiteral("Координаты точки: ") << 8 << 0;
    QTest::newRow("1") << 1 << QStringLiteral("Начало линии: ") << 8 << 0;
    QTest::newRow("2") << 2 << QStringLiteral("Конец линии: ") << 9 << 0;
    QTest::newRow("3") << 3 << QStringLiteral("Центр окружности: ") << 8 << 0;
    QTest::newRow("4") << 4 << QStringLiteral("Диаметр окружности: ") << 10 << 0;
    // Modes 5 to 7, 8 to 10 and 60 to 62 are three-step sequences. All of them go through pick
    // states 12 and 13 and differ in the last step only, which is 14, 15 and 49.
    QTest::newRow("5") << 5 << QStringLiteral("Первая точка окружности: ") << 12 << 0;
    QTest::newRow("6") << 6 << QStringLiteral("Вторая точка окружности: ") << 13 << 0;
    QTest::newRow("7") << 7 << QStringLiteral("Третья точка окружности: ") << 14 << 0;
    QTest::newRow("8") << 8 << QStringLiteral("Начало дуги: ") << 12 << 0;
    QTest::newRow("9") << 9 << QStringLiteral("Конец дуги: ") << 13 << 0;
    QTest::newRow("10") << 10 << QStringLiteral("Точка на дуге: ") << 15 << 0;
    QTest::newRow("11") << 11 << QStringLiteral("Первая точка прямоугольника: ") << 8 << 0;
    QTest::newRow("12") << 12 << QStringLiteral("Вторая точка прямоугольника: ") << 16 << 0;
    QTest::newRow("13") << 13 << QStringLiteral("Первая точка параллелепипеда: ") << 8 << 0;
    QTest::newRow("14") << 14 << QStringLiteral("Вторая точка параллелепипеда: ") << 17 << 0;
    QTest::newRow("15") << 15 << QStringLiteral("Начало цилиндра: ") << 8 << 0;
    // State 20 serves second points in several commands: the end of a cylinder, the end of an
    // axis, the second point in 45 and the first side of an angle in 47.
    QTest::newRow("16") << 16 << QStringLiteral("Конец цилиндра: ") << 20 << 0;
    QTest::newRow("17") << 17 << QStringLiteral("Диаметр цилиндра: ") << 18 << 0;
    QTest::newRow("18") << 18 << QStringLiteral("Начало оси: ") << 8 << 0;
    QTest::newRow("19") << 19 << QStringLiteral("Конец оси: ") << 20 << 0;
    // The same pick state as mode 23, a circle diameter, although the prompts differ.
    QTest::newRow("20") << 20 << QStringLiteral("Диметр первый конуса: ") << 11 << 0;
    QTest::newRow("21") << 21 << QStringLiteral("Диметр второй конуса: ") << 22 << 0;
    QTest::newRow("22") << 22 << QStringLiteral("Точка на оси: ") << 20 << 0;
    QTest::newRow("23") << 23 << QStringLiteral("Диаметр окружности: ") << 11 << 0;
    QTest::newRow("24") << 24 << QStringLiteral("Диаметр сферы: ") << 19 << 0;
    QTest::newRow("25") << 25 << QStringLiteral("Диаметр образующей: ") << 21 << 0;
    QTest::newRow("26") << 26 << QStringLiteral("Имена объектов для объединения в контур: ") << 23 << 1;
    QTest::newRow("27") << 27 << QStringLiteral("Выберите контур для покрытия: ") << 24 << 1;
    QTest::newRow("28") << 28 << QStringLiteral("Имя объекта, по которому создаем призму: ") << 25 << 1;
    QTest::newRow("29") << 29 << QStringLiteral("Вектор призмы (X,Y,Z): ") << 26 << 0;
    QTest::newRow("30") << 30 << QStringLiteral("Конец оси симметрии: ") << 44 << 0;
    // Modes 31, 34 and 42 all collect a list of object names and share pick state 27; what happens
    // to the objects afterwards does not depend on the pick state.
    QTest::newRow("31") << 31 << QStringLiteral("Имена объектов для включения в группу: ") << 27 << 1;
    QTest::newRow("32") << 32 << QStringLiteral("Щелкайте на объекте для извлечения из него поверхностей") << 32 << 1;
    QTest::newRow("33") << 33 << QStringLiteral("Щелкайте на объектах для исключения их из группы (по завершению нажмите Enter или Esc)") << 31 << 1;
    QTest::newRow("34") << 34 << QStringLiteral("Имена объектов для удаления: ") << 27 << 1;
    QTest::newRow("35") << 35 << QStringLiteral("Выберите группу для редактирования: ") << 28 << 1;
    QTest::newRow("36") << 36 << QStringLiteral("Выберите группу для разваливания: ") << 29 << 1;
    QTest::newRow("37") << 37 << QStringLiteral("Выберите группу для добавления объектов: ") << 30 << 1;
    // Two consecutive steps may keep the same pick state and change the prompt alone, as 38 and 39
    // do here and 56 and 57 do with state 45.
    QTest::newRow("38") << 38 << QStringLiteral("Имя первого объекта: ") << 34 << 1;
    QTest::newRow("39") << 39 << QStringLiteral("Имя второго объекта: ") << 34 << 1;
    QTest::newRow("40") << 40 << QStringLiteral("Имя объекта: ") << 35 << 1;
    QTest::newRow("41") << 41 << QStringLiteral("Выберите объект для редактирования: ") << 41 << 1;
    QTest::newRow("42") << 42 << QStringLiteral("Имена объектов: ") << 27 << 1;
    QTest::newRow("43") << 43 << QStringLiteral("Вектор сдвига: ") << 36 << 0;
    QTest::newRow("44") << 44 << QStringLiteral("Первая точка: ") << 8 << 0;
    QTest::newRow("45") << 45 << QStringLiteral("Вторая точка: ") << 20 << 0;
    QTest::newRow("46") << 46 << QStringLiteral("Точка вершины угла: ") << 8 << 0;
    QTest::newRow("47") << 47 << QStringLiteral("Точка первой стороны угла: ") << 20 << 0;
    QTest::newRow("48") << 48 << QStringLiteral("Точка второй стороны угла: ") << 38 << 0;
    QTest::newRow("49") << 49 << QStringLiteral("Точка вставки объекта: ") << 37 << 0;
    QTest::newRow("50") << 50 << QStringLiteral("Угол поворота: ") << 46 << 0;
    QTest::newRow("51") << 51 << QStringLiteral("Точка симметрии: ") << 43 << 0;
    // The one mode with a null prompt: the pick state changes to 40, the prompt stays as it was
    // and the view has no cursor of its own.
    QTest::newRow("52") << 52 << QString() << 40 << -1;
    QTest::newRow("53") << 53 << QStringLiteral("Выберите объект: ") << 42 << 1;
    QTest::newRow("54") << 54 << QStringLiteral("Выберите объект для замены: ") << 42 << 1;
    QTest::newRow("55") << 55 << QStringLiteral("Выберите объект которым заменяем: ") << 42 << 1;
    QTest::newRow("56") << 56 << QStringLiteral("Первый отрезок: ") << 45 << 1;
    QTest::newRow("57") << 57 << QStringLiteral("Второй отрезок: ") << 45 << 1;
    QTest::newRow("58") << 58 << QStringLiteral("Выберите объекты для заливки материалом: ") << 48 << 1;
    QTest::newRow("59") << 59 << QStringLiteral("Укажите точки, через которые проходит сплайн: ") << 39 << 0;
    QTest::newRow("60") << 60 << QStringLiteral("Центр дуги: ") << 12 << 0;
    QTest::newRow("61") << 61 << QStringLiteral("Начало дуги: ") << 13 << 0;
    QTest::newRow("62") << 62 << QStringLiteral("Конец дуги: ") << 49 << 0;
    QTest::newRow("63") << 63 << QStringLiteral("Выберите контур для редактирования: ") << 50 << 1;
    QTest::newRow("64") << 64 << QStringLiteral("Передвигайте маркеры на контуре. По завершению нажмите Enter или Esc для отмены. ") << 51 << 1;
    QTest::newRow("65") << 65 << QStringLiteral("Укажите контрольные точки: ") << 54 << 0;
    // This mode and the next write a prompt but set no cursor, so a missing cursor does not imply
    // a missing prompt.
    QTest::newRow("66") << 66 << QStringLiteral("Укажите сплайны для построения поверхности (от 2 до 4): ") << 52 << -1;
    QTest::newRow("67") << 67 << QStringLiteral("Укажите кривые Безье для построения поверхности Безье (от 2 до 4): ") << 33 << -1;
    QTest::newRow("68") << 68 << QStringLiteral("Укажите точки, по которым строим кривую Безье: ") << 53 << 0;
    QTest::newRow("69") << 69 << QStringLiteral("Имена поверхностей для объединения(или создания твердого тела): ") << 7 << 1;
    QTest::newRow("70") << 70 << QStringLiteral("Положение размерной линии: ") << 8 << 0;
}

void TestModes::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, prompt);
    QFETCH(int, pickState);
    QFETCH(int, cursor);
    m_facade.setInteractionMode(mode);
    // A null prompt in the table means the marker from init() must still be there. isNull() is the
    // test used, so an empty but non-null string would demand an empty prompt instead.
    QCOMPARE(m_frame.prompt, prompt.isNull() ? Unchanged : prompt);
    DocumentView *view = m_window->activeView();
    QCOMPARE(view->pickState(), pickState);
    // Qt sets WA_SetCursor when a widget is given its own cursor and clears it on unsetCursor(),
    // so the attribute tells "no cursor set" from "arrow set on purpose".
    if (cursor < 0) {
        QVERIFY(!view->testAttribute(Qt::WA_SetCursor));
    } else {
        QVERIFY(view->testAttribute(Qt::WA_SetCursor));
        const QCursor expected = *cursorForMode(cursor);
        QCOMPARE(view->cursor().shape(), expected.shape());
        // Every cursor made from a pixmap has the shape BitmapCursor, so the shape alone cannot
        // tell two of them apart. The cache key can: it matches only when both cursors hold the
        // same pixmap data.
        if (expected.shape() == Qt::BitmapCursor)
            QCOMPARE(view->cursor().pixmap().cacheKey(), expected.pixmap().cacheKey());
    }
}

// A window has four views, and a mode belongs to the active one. BoxFirst puts that view in pick
// state 8 while the other three stay at 0. Cancelling returns the active view to 0 and shows the
// idle prompt.
void TestModes::onlyTheActiveViewChanges()
{
    DocumentView *active = m_window->activeView();
    m_facade.setInteractionMode(Mode::BoxFirst);
    for (int i = 0; i < 4; ++i) {
        DocumentView *view = m_window->view(i);
        QCOMPARE(view->pickState(), view == active ? 8 : 0);
    }
    m_facade.cancelCommand();
    QCOMPARE(m_frame.prompt, QStringLiteral("Команда: "));
    QCOMPARE(active->pickState(), 0);
}

void TestModes::outOfRangeAndNoDocument()
{
    // The count is the first value past the last mode and -1 is the one before the first, so both
    // edges of the range are tried. Either call must leave the prompt and pick state alone.
    m_facade.setInteractionMode(InteractionModeCount);
    m_facade.setInteractionMode(-1);
    QCOMPARE(m_frame.prompt, Unchanged);
    QCOMPARE(m_window->activeView()->pickState(), 0);
    // Closes the only window, with the same steps as cleanup(), to reach the state without a
    // document.
    m_window->setModified(false);
    m_window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    brvtest::DialogAnswerer answerer;
    // The answer has to be arranged before the call, since the message box would otherwise wait
    // for a user.
    answerer.always(QMessageBox::Ok);
    m_facade.setInteractionMode(Mode::CircleCentre);
    // Comparing the whole list also proves that exactly one message was shown.
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Ошибка при выполнении команды.")});
    QCOMPARE(m_frame.prompt, Unchanged);
    // The old pointer refers to a closed window, so cleanup() needs a new one to work on.
    m_window = m_facade.newDocumentWindow(false);
}

void TestModes::planeDialogClosedEntersNoMode()
{
    // A plane dialog that is closed leaves the text as it was.
    builders::registerDialog(QStringLiteral("CircleDialog"), [](DialogCall &) { return 0; });
    // Stands in for an accepted dialog: it returns 1 after extending the command text in place.
    // The circle dialog above returns 0, which counts as closed.
    builders::registerDialog(QStringLiteral("RectDialog"), [](DialogCall &call) {
        call.text += QStringLiteral(" xy");
        return 1;
    });
    // A known pending command is set first, because only then can the test see that a closed
    // dialog leaves it untouched.
    setPendingCommand(QStringLiteral("до"));
    m_facade.chooseCirclePlane(QStringLiteral("окружность"));
    QCOMPARE(pendingCommand(), QStringLiteral("до"));
    QCOMPARE(m_frame.prompt, Unchanged);
    m_facade.chooseRectanglePlane(QStringLiteral("прямоугольник"));
    // The text passed in, with the dialog's " xy" added, replaces the pending command, and the
    // mode for the first rectangle corner is entered.
    QCOMPARE(pendingCommand(), QStringLiteral("прямоугольник xy"));
    QCOMPARE(m_frame.prompt, QStringLiteral("Первая точка прямоугольника: "));
    builders::clearRegistry();
}

QTEST_MAIN(TestModes)
#include "tst_modes.moc"

/*
 * Describes the main window's actions as data: a table row holds an action's texts, shortcut, icon
 * and what it sets off. A row carries either a command text or a function that connects a QAction
 * to its target, and leaves the other null. The table stays constant; the first call of
 * catalogue() copies it into a vector, which addWindowAction and removeWindowAction change and
 * actionCatalogue shows to readers. Neither of the two touches a QAction already made from a row,
 * so a change counts for those who read the list afterwards.
 */
#include "editor/app/actioncatalogue.h"

#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/framehooks.h"
#include "editor/core/macroanalizer.h"

#include <QCursor>
#include <QMenu>

#include <cstring>

namespace {

// The handlers: a slot of the window, a slot of the command facade, a slot of the window
// only where the program was built with the service it needs (hidden otherwise).
template <auto Slot>
void runs(MainWindow &window, QAction *action)
{
    // The slot is a template argument, so every instantiation is a plain function of the same
    // signature and can stand in a table row. The signal hands over at most the checked state: a
    // slot shared by several rows, as onChangeViewMode is by the five display modes or onSaveAs by
    // two save actions, has to find out by itself which action was triggered. The window is the
    // receiver, so Qt drops the connection when the window is destroyed.
    QObject::connect(action, &QAction::triggered, &window, Slot);
}

// The window goes unused and unnamed; it is there so that this function has the same signature as
// runs and fits the same place in a row.
template <auto Slot>
void asks(MainWindow &, QAction *action)
{
    // macroAnalizer() is called when the action is connected, not when it is triggered. The facade
    // must therefore exist by then, and the object returned at that moment is the one that
    // receives the signal from then on.
    QObject::connect(action, &QAction::triggered, macroAnalizer(), Slot);
}

// Takes the test as a template argument too, so that a row can name the condition beside the slot,
// as in runsIf<printing, &MainWindow::onPrint>, and still yield a plain function.
template <bool (*Offered)(), auto Slot>
void runsIf(MainWindow &window, QAction *action)
{
    // Asked once, while the action is being connected. Hooks have to be set before that: one set
    // later neither connects the action nor makes it visible again. In the other direction, an
    // action connected here stays connected even if its hook is cleared afterwards, so the slot
    // can still be reached without it.
    if (Offered())
        runs<Slot>(window, action);
    else
        action->setVisible(false);
}

bool picturePlates()
{
    // Tests whether the hook is set without calling it, so nothing is shown or asked while the
    // actions are being prepared.
    return bool(frameHooks().askPicturePlate);
}

bool viewExport()
{
    return bool(frameHooks().exportView);
}

bool printing()
{
    // One of the two hooks is enough to offer printing, so onPrint may run with just the drawing
    // hook or just the picture hook set.
    return frameHooks().viewDrawing || frameHooks().viewPicture;
}

// The panels with their visibility, as the panel area's own context menu offers them.
void panelsMenu(MainWindow &window, QAction *action)
{
    // The window is passed as the context object as well as captured. Qt then removes the
    // connection along with the window, which is what keeps the captured reference valid whenever
    // the lambda runs; without the context the lambda could outlive the window.
    QObject::connect(action, &QAction::triggered, &window, [&window]() {
        // The menu is built afresh at every trigger, so its check marks show which panels are
        // visible now. Qt returns null when the window has neither tool bars nor dock widgets, and
        // then nothing opens.
        if (QMenu *panels = window.createPopupMenu()) {
            // Qt gives the ownership of this menu to the caller. As popup() below returns at once,
            // the menu cannot be deleted here and has to delete itself on closing; without this
            // attribute one menu would stay behind for every trigger.
            panels->setAttribute(Qt::WA_DeleteOnClose);
            // Opens at the mouse pointer, since the signal carries no position, and does not wait
            // for a choice: the entries act by themselves.
            panels->popup(QCursor::pos());
        }
    });
}

// Flags for the last value of a row, kept to one letter so that rows stay short; rows without a
// flag have 0. This one marks the switches: the four-view mode, the two projections, the five
// display modes, the panel for adding objects and the tool tips.
constexpr unsigned C = ActionSpec::Checkable;
// Used by the pan and rotation rows, the two view movements. The other rows leave it out, among
// them the zoom row beside them.
constexpr unsigned R = ActionSpec::AutoRepeat;
// These are macros and not constants because the rows rely on the compiler joining neighbouring
// string literals: I "undo.png" becomes one path at compile time. Whatever stands behind such a
// name must therefore expand to a string literal; a const char pointer in its place would not
// compile.
#define I BRV_ICONS
#define CR BRV_CREATE2D
#define V BRV_VIEWS
#define P BRV_PRIMITIVES
#define T BRV_TOOLS
#define G BRV_GRAPHICS
#define M BRV_FURNITURE
// The short names stay defined to the end of the file and replace any identifier spelled the same,
// so code below cannot use, say, T as a template parameter. For the same reason the definitions
// must come after the includes, where headers use such letters freely. A row that needs another
// folder can write its whole path instead, as the print row does.
#define MC BRV_MACRO

// The tool tips are shown as they stand, shortcut hints included.
const ActionSpec Table[] = {
    // Файл
    {1, "new", "Новый проект", "Создать новый документ Ctrl+N", "Ctrl+N", I "document-new.png", nullptr,
     runs<&MainWindow::Init>, 0},
    {2, "open", "Открыть", "Открыть существующий чертеж Ctrl+O", "Ctrl+O", I "document-open.png", nullptr,
     runs<&MainWindow::onOpenDocument>, 0},
    {3, "clearRecent", "Очистить список...", nullptr, nullptr, MC "eraseall.png", nullptr,
     runs<&MainWindow::clearRecent>, 0},
    {4, "appendDocument", "Добавить документ", "Добавить к текущему проекту чертеж Ctrl+A", "Ctrl+Shift+A", I "add.png",
     nullptr, runs<&MainWindow::onAppendDocument>, 0},
    {5, "importImage", "Добавить изображение", "Добавить изображение в текущий документ", nullptr, I "image_add.png",
     nullptr, runsIf<picturePlates, &MainWindow::on_ImportImage>, 0},
    {6, "runMacro", "Выполнить макрос", nullptr, "Ctrl+M", MC "run_macro.png", "macro", nullptr, 0},
    {7, "closeDocument", "Закрыть документ", "Закрыть текущий документ", nullptr, I "doc-close.png", "closedoc",
     nullptr, 0},
    {8, "save", "Сохранить", "Сохранить документ Ctrl+S", "Ctrl+S", I "document-save.png", nullptr,
     runs<&MainWindow::onSaveDocument>, 0},
    {9, "saveAs", "Сохранить как...", "Сохранить документ как... Ctrl+Shift+S", "Ctrl+Shift+S",
     I "document-save-as.png", nullptr, runs<&MainWindow::onSaveAs>, 0},
    {10, "saveAndQuit", "Сохранить и выйти", "Сохранить проект и рассчитать в Бланке проекта", nullptr,
     I "document-save-db.png", "saveandquit", nullptr, 0},
    {11, "saveSelected", "Сохранить выделенные объекты...", "Сохранить только выделенные объекты", nullptr,
     I "select1.png", nullptr, runs<&MainWindow::onSaveAs>, 0},
    {12, "exportImage", "Сохранить изображение", "Экспорт изображения", nullptr, I "image_save.png", nullptr,
     runsIf<viewExport, &MainWindow::on_ExportImage>, 0},
    {13, "print", "Печать", nullptr, "Ctrl+P", ":/Brelvik/icons/Resurs/print-preview.png", nullptr,
     runsIf<printing, &MainWindow::onPrint>, 0},
    {14, "quit", "Выход", "Закрыть программу", nullptr, nullptr, nullptr, runs<&QWidget::close>, 0},
    // Правка
    {15, "undo", "Отменить", "Отменить Ctrl+Z", "Ctrl+Z", I "undo.png", nullptr, asks<&MacroAnalizer::Undo>, 0},
    {16, "redo", "Повторить", "Повторить Ctrl+Y", "Ctrl+Y", I "redo.png", nullptr, asks<&MacroAnalizer::Redo>, 0},
    {17, "selectAll", "Выделить все", "Выделить все объекты сцены Ctrl+A", "Ctrl+A", I "selectall.png", nullptr,
     runs<&MainWindow::SelectAllObj>, 0},
    {18, "unselectAll", "Снять выделение", "Снять выделение со всех объектов сцены", nullptr, I "unselectall.png",
     nullptr, runs<&MainWindow::UnSelectAllObj>, 0},
    // Вид
    {19, "panels", "Панели инструментов", "Диалоговое окно для панелей инструментов", nullptr, nullptr, nullptr,
     panelsMenu, 0},
    {20, "severalViews", "Несколько видов", "Включить/выключить показ 4-х видов Tab", "Tab", I "workspace-switcher.png",
     nullptr, runs<&MainWindow::docWorkspace>, C},
    {21, "orthographic", "Ортогональные виды (для инженерного моделирования)",
     "Ортогональные виды (для инженерного моделирования, без искажения)", nullptr, I "view_parallel.png", nullptr,
     runs<&MainWindow::changeViewsPersp>, C},
    {22, "perspective", "Перспективные виды", "Перспективные виды(от первого лица)", nullptr, I "view_perspective.png",
     nullptr, runs<&MainWindow::changeViewsPersp>, C},
    {23, "axonometry", "Аксонометрия", "Переключить на вид аксонометрию F8", "F8", V "axo.png", nullptr,
     asks<&MacroAnalizer::viewaxo>, 0},
    {24, "frontView", "Вид спереди", "Переключить на вид спереди F5", "F5", V "speredi.png", nullptr,
     asks<&MacroAnalizer::viewfront>, 0},
    {25, "leftView", "Вид слева", "Переключить на вид слева F7", "F7", V "sleva.png", nullptr,
     asks<&MacroAnalizer::viewleft>, 0},
    {26, "topView", "Вид сверху", "Переключить на вид сверху F6", "F6", V "sverhu.png", "top", nullptr, 0},
    {27, "rightView", "Вид справа", "Переключить на вид справа", nullptr, V "sprava.png", nullptr,
     asks<&MacroAnalizer::viewright>, 0},
    {28, "backView", "Вид сзади", "Переключить на вид сзади", nullptr, V "szadi.png", nullptr,
     asks<&MacroAnalizer::viewback>, 0},
    {29, "bottomView", "Вид снизу", "Переключить на вид снизу", nullptr, V "snizu.png", nullptr,
     asks<&MacroAnalizer::viewbottom>, 0},
    {30, "fitAll", "На всех видах", "Показать все", nullptr, I "fitall.png", nullptr, asks<&MacroAnalizer::fitall>, 0},
    {31, "fitCurrent", "На текущем виде", "Показать все F1", "F1", I "fitall.png", nullptr,
     asks<&MacroAnalizer::fitallcur>, 0},
    {32, "showSelected", "Показать выделенное", "Показать выделенное", nullptr, I "selected.png", nullptr,
     runs<&MainWindow::onViewSelected>, 0},
    {33, "zoom", "Приблизить/отдалить", "Приблизить/отдалить", nullptr, I "dynzoom.png", nullptr,
     runs<&MainWindow::onViewLoop>, 0},
    {34, "pan", "Панорама", "Панорама", nullptr, I "panorama.png", nullptr, runs<&MainWindow::onLocalPan>, R},
    {35, "rotation", "Вращение", "Вращение", nullptr, I "rotate.png", nullptr, runs<&MainWindow::onDynamicRotation>, R},
    {36, "edges", "Отобразить ребрами", "Отобразить ребрами", nullptr, I "lineoff.png", nullptr,
     runs<&MainWindow::onChangeViewMode>, C},
    {37, "lines", "Отобразить линиями", "Отобразить линиями", nullptr, I "lineon.png", nullptr,
     runs<&MainWindow::onChangeViewMode>, C},
    {38, "textured", "Отобразить текстурой", "Отобразить каркасом в текстуре", nullptr, I "textured.png", nullptr,
     runs<&MainWindow::onChangeViewMode>, C},
    {39, "fastRender", "Быстрая отрисовка сцены", "Простая отрисовка сцены с тенями и эффектами", nullptr,
     I "light_render.png", nullptr, runs<&MainWindow::onChangeViewMode>, C},
    {40, "improvedRender", "Улучшенная отрисовка сцены", "Улучшенная отрисовка сцены с тенями и эффектами", nullptr,
     I "render.png", nullptr, runs<&MainWindow::onChangeViewMode>, C},
    // Параметры
    {41, "setup", "Установки", "Главные параметры программы", nullptr, nullptr, nullptr,
     runs<&MainWindow::on_actionSetup_triggered>, 0},
    {42, "saveDefaultLayout", "Сохранить расположение как стандартное",
     "Сохранить как стандартную схему расположения панелей", nullptr, nullptr, nullptr,
     runs<&MainWindow::saveDefPanels>, 0},
    {43, "loadDefaultLayout", "Загрузить стандарт", "Загрузить стандартное расположение панелей", nullptr, nullptr,
     nullptr, runs<&MainWindow::loadDefPanels>, 0},
    {44, "saveLayout", "Сохранить расположение как...", "Сохранить расположение панелей как...", nullptr, nullptr,
     nullptr, runs<&MainWindow::savePanels>, 0},
    {45, "loadLayout", "Загрузить из файла", "Загрузить нестандартное расположение панелей", nullptr, nullptr, nullptr,
     runs<&MainWindow::loadPanels>, 0},
    // Ворпель > Создать > Линии
    {53, "ellipse", "Эллипс", "Создать эллипс", nullptr, CR "2Dellipse.png", "lastrelease", nullptr, 0},
    {57, "rectangleByThreePoints", "Прямоугольник по трем точкам", "Создать прямоугольник по трем точкам", nullptr,
     P "rectangle3.png", "lastrelease", nullptr, 0},
    // Ворпель > Создать > Примитивы
    {58, "diskOnPlane", "Диск с заданием плоскости", "Создать диск по плоскости", nullptr, P "disk_pntvecr.png", "disk",
     nullptr, 0},
    {59, "diskByVector", "Диск по вектору", "Создать диск по двум точкам", nullptr, P "disk_r.png", "disk2", nullptr,
     0},
    {60, "diskByThreePoints", "Диск по трем точкам", "Создать диск по трем точкам", nullptr, P "disk3points.png",
     "disk3", nullptr, 0},
    {61, "planeByTwoPoints", "Плоскость по двум точкам", "Создать плоскость по двум точкам", nullptr,
     P "plane2points.png", "plane", nullptr, 0},
    {62, "planeByThreePoints", "Плоскость по трем точкам", "Создать плоскость по трем точкам", nullptr,
     P "plane3points.png", "lastrelease", nullptr, 0},
    // Ворпель > Создать > Преобразования
    // Ворпель > Создать > Контур
    {77, "editContour", "Правка контура", "Редактировать форму деталей, длинномеров", nullptr, T "edit_wire.png",
     "editpath", nullptr, 0},
    {78, "closeContour", "Замкнуть контур", "Преобразовать открытый контур в замкнутый", nullptr, T "closecontour.png",
     "lastrelease", nullptr, 0},
    // Ворпель > Создать > Поверхность
    {80, "addHole", "Добавить отверстие", "Добавить отверстие(контур) в созданную поверхность", nullptr,
     T "supressHolesOnFace.png", "lastrelease", nullptr, 0},
    {85, "joinSolids", "Объединить тела", "Объединить тела (с линиями построения)", nullptr, T "glue.png",
     "lastrelease", nullptr, 0},
    {86, "joinSolidsWithoutLines", "Объединить тела", "Объединить тела (без линий построения)", nullptr, T "glue2.png",
     "lastrelease", nullptr, 0},
    {87, "solidToFaces", "Разобрать тело", "Разобрать тело на поверхности", nullptr, T "free_faces.png", "solidtofaces",
     nullptr, 0},
    // Ворпель > Создать > Булевы операции
    {88, "union", "Объединение", "Объединение тел", nullptr, T "fuse.png", "fuse", nullptr, 0},
    {89, "subtraction", "Вычитание", "Вычитание одного тела из другого", nullptr, T "cut.png", "cut", nullptr, 0},
    {90, "intersection", "Пересечение", "Создать объект из пересечения двух тел", nullptr, T "common.png", "common",
     nullptr, 0},
    // Ворпель > Создать > Графика
    {92, "addText", "Текст", "Создать текст", nullptr, G "addtext.png", "text", nullptr, 0},
    {93, "addDimension", "Размер", "Создать размер", nullptr, G "razmers.png", "dim", nullptr, 0},
    // Ворпель > Структ операции
    {95, "editGroup", "Редакт группу", "Редактировать группу", nullptr, T "group_edit.png", "editgroup", nullptr, 0},
    {96, "addToGroup", "Добавить в группу", "Добавить объекты в существующую группу", nullptr, T "group_add.png",
     "addgroup", nullptr, 0},
    {97, "extractFromGroup", "Извлечь из группы", "Выделить объекты внутри группы для их извлечения", nullptr,
     T "group_minus.png", "extractobjgroup", nullptr, 0},
    {98, "ungroup", "Разобрать группу", "Разобрать группу", nullptr, T "group_del.png", "remgroup", nullptr, 0},
    // Ворпель > Редактировать
    {101, "shift", "Сдвиг", "Сдвиг по вектору из центра гравитации", nullptr, T "movevector.png", "move", nullptr, 0},
    {102, "shiftCopy", "Сдвиг с дублир.", "Копировать по вектору из центра гравитации", nullptr, T "copyvector.png",
     "movecopy", nullptr, 0},
    {103, "turn", "Поворот", "Поворот с использованием центра гравитации", nullptr, T "rotate.png", "rotate", nullptr,
     0},
    {104, "turnCopy", "Поворот с дублир.", "Поворот с использованием центра гравитации /с дублир/", nullptr,
     T "copyrotate.png", "rotatecopy", nullptr, 0},
    {105, "symmetry", "Симметрия", "Симметрия по одной точке", nullptr, T "mirrorPoint.png", "mirror", nullptr, 0},
    {106, "symmetryCopy", "Симметрия с дублир.", "Симметрия по одной точке с дублированием", nullptr,
     T "copymirrorPoint.png", "mirrorcopy", nullptr, 0},
    {107, "symmetryByVector", "Симметрия по вект.", "Симметрия по двум точкам", nullptr, T "mirrorAxe.png", "mirrorax",
     nullptr, 0},
    {108, "symmetryByVectorCopy", "Симметрия по вект. с дублир.", "Симметрия по двум точкам с дублированием", nullptr,
     T "copymirrorAxe.png", "mirroraxcopy", nullptr, 0},
    {109, "scaling", "Масштаб", "Масштаб без дублирования", nullptr, T "scale.png", "scale", nullptr, 0},
    {110, "scalingCopy", "Масштаб с дублир.", "Масштаб с дублированием", nullptr, T "copyscale.png", "scalecopy",
     nullptr, 0},
    // Ворпель > Информация
    {111, "baseProperties", "Базовые свойства", "Узнать базовые свойства объекта", nullptr, T "basicproperties.png",
     "baseprop", nullptr, 0},
    {112, "bounds", "Габарит", "Узнать габариты объекта", nullptr, T "gabarit.png", "bounding", nullptr, 0},
    {113, "centreOfMass", "Центр массы", "Узнать центр массы", nullptr, T "centerofmass.png", "centerofmass", nullptr,
     0},
    {114, "inertia", "Матрица инерции", "Расчетная матрица инерции", nullptr, T "axisinertia.png", "inertia", nullptr,
     0},
    {115, "distance", "Расстояние", "Узнать расстояние между двух точек", nullptr, T "distance.png", "distance",
     nullptr, 0},
    {116, "angle", "Угол", "Вычислить угол по трем точкам", nullptr, T "angle.png", "angle", nullptr, 0},
    // Ворпель > Материалы, Визуализация, Прототип, Проект
    {117, "baseMaterials", "Базовые", nullptr, nullptr, nullptr, "mainMaterials", nullptr, 0},
    {118, "libraryMaterials", "Библиотека", nullptr, nullptr, nullptr, "protoMaterials", nullptr, 0},
    {119, "fillMaterial", "Залить материалом", nullptr, nullptr, I "colors.png", "editObjMaterial", nullptr, 0},
    {120, "lineWidth", "Толщина линий", nullptr, nullptr, nullptr, "linewidth", nullptr, 0},
    {121, "addPrototype", "Добавить", nullptr, nullptr, nullptr, "addProto", nullptr, 0},
    {122, "editPrototype", "Редактировать", nullptr, nullptr, nullptr, "editProto", nullptr, 0},
    {123, "editGroupParameters", "Редактировать групповые параметры", nullptr, nullptr, nullptr, "editGroupProto",
     nullptr, 0},
    {124, "setGroupParameters", "Настроить групповые параметры", nullptr, nullptr, nullptr, "editProtoParam", nullptr,
     0},
    {125, "saveProject", "Сохранить", nullptr, nullptr, I "document-save.png", "saveproj", nullptr, 0},
    // Мебель
    {126, "room", "Создать/Редакт", "Создать или отредактировать комнату", nullptr, M "Room.png", "room", nullptr, 0},
    {127, "activeWall", "Активная стена", "Выбрать активную стену", nullptr, M "active_wall.png", "activewall", nullptr,
     0},
    {128, "showAddObjects", "Добавить", "Показать панель добавления объектов", nullptr, M "addmebobject.png", nullptr,
     runs<&MainWindow::showOrHideAddObjects>, C},
    {129, "editObject", "Редактировать", "Редактировать объект", nullptr, M "editmebobject.png", "editProto", nullptr,
     0},
    {130, "editObjectGroup", "Редактировать группу", "Редактировать группу объектов по схожим параметрам", nullptr,
     M "greditmebobject.png", "editGroupProto", nullptr, 0},
    {131, "moveObject", "Передвинуть", "Передвинуть объект", nullptr, M "movemebobject.png", "moveobject", nullptr, 0},
    {132, "copyObject", "Копировать", "Копировать объект", nullptr, M "copymebobject.png", "copyobject", nullptr, 0},
    {133, "replaceObject", "Заменить", "Заменить объект", nullptr, M "replacemebobject.png", "replaceobject", nullptr,
     0},
    {134, "eraseObject", "Удалить", "Удалить объект", nullptr, M "removemebobject.png", "erase", nullptr, 0},
    {135, "turnObject", "Поворот", "Повернуть объект произвольно", nullptr, M "simmebrotate.png", "rotate", nullptr, 0},
    {136, "shiftObject", "Сдвиг", "Сдвиг объекта", nullptr, M "simmovemebobject.png", "move", nullptr, 0},
    {137, "viewsByList", "По списку", nullptr, nullptr, nullptr, "vibylist", nullptr, 0},
    {138, "defaultViews", "Стандартный", nullptr, nullptr, nullptr, "vibydefault", nullptr, 0},
    {139, "filtersByList", "По списку", nullptr, nullptr, nullptr, "vifilter", nullptr, 0},
    {140, "defaultFilters", "Стандартные", nullptr, nullptr, nullptr,
     "vifilter 1 1 0 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 0", nullptr, 0},
    // Окна
    {141, "tile", "Расположить плотно", "Переключение видов", nullptr, I "workspace-switcher.png", nullptr,
     asks<&MacroAnalizer::wtile>, 0},
    {142, "cascade", "Расположить каскадом", "Переключение видов", nullptr, I "workspace-cascade.png", nullptr,
     asks<&MacroAnalizer::wcascade>, 0},
    // Справка
    {143, "toolTips", "Всплывающие подсказки",
     "Запретить или разрешить показ всплывающих подсказок во время проектирования", nullptr, nullptr, nullptr,
     runs<&MainWindow::setupToolTip>, C},
    {144, "help", "Вызов справки", "Вывод справочной системы Ворпель", "F12", MC "help-command.png", nullptr,
     runs<&MainWindow::runHelp>, 0},
    {145, "about", "О программе", "Вывод сведений о программе", nullptr, I "help-about.png", nullptr,
     asks<&MacroAnalizer::about>, 0},
};

// The one way to the changeable list, hidden in this file, so that outside code has to go through
// the functions below. In the rows the name in second place is the key: it occurs once in the
// table, whereas labels and commands repeat. "Поворот" labels two rows, and the command "rotate"
// belongs to both. A command may also bring its arguments along, as the default filters row does
// after "vifilter".
std::vector<ActionSpec> &catalogue()
{
    // Filled from the table on the first call and kept until the program ends. Later calls return
    // the same vector, so earlier additions and removals are still in it; nothing here goes back
    // to the table's state.
    static std::vector<ActionSpec> actions(std::begin(Table), std::end(Table));
    return actions;
}

} // namespace

// Returns the list itself and not a copy. A reader who keeps the reference sees later changes, but
// iterators and pointers to rows may become invalid with every addWindowAction or
// removeWindowAction, so no loop over the list may call either of them.
const std::vector<ActionSpec> &actionCatalogue()
{
    return catalogue();
}

// Adds an action or replaces the one with the same name. The argument must be a row of the
// caller's own and not a reference into actionCatalogue(), because the old row is erased before
// the new one is copied.
void addWindowAction(const ActionSpec &action)
{
    // Removing first keeps names unique, and a name not yet in the list passes through without
    // effect.
    removeWindowAction(action.name);
    // The new row goes to the end and does not take the place of the one it replaces: adding
    // "save" again moves it from eighth place to last. Code that depends on the order of rows has
    // to allow for that.
    catalogue().push_back(action);
}

// Names are compared byte by byte, so upper and lower case differ, and the name must be a
// terminated string and not null. An unknown name leaves the list as it is.
void removeWindowAction(const char *name)
{
    std::vector<ActionSpec> &actions = catalogue();
    // The step sits in the body because erase already returns the row after the erased one; a
    // further increment would skip that row, or run past the end after the last one. end() is read
    // anew in each round, as every erase moves it. The loop goes on after a match and so removes
    // duplicates as well: from a, b, b, c the name b leaves a, c.
    for (auto it = actions.begin(); it != actions.end();)
        it = std::strcmp(it->name, name) == 0 ? actions.erase(it) : it + 1;
}

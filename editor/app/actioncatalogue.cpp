#include "editor/app/actioncatalogue.h"

namespace {

constexpr unsigned C = ActionSpec::Checkable;
constexpr unsigned R = ActionSpec::AutoRepeat;
#define I BRV_ICONS
#define CR BRV_CREATE2D
#define V BRV_VIEWS
#define P BRV_PRIMITIVES
#define T BRV_TOOLS
#define G BRV_GRAPHICS
#define M BRV_FURNITURE
#define MC BRV_MACRO

// The tool tips are shown as they stand, shortcut hints included.
const std::vector<ActionSpec> Catalogue = {
    // Файл
    {1, "Новый проект", "Создать новый документ Ctrl+N", "Ctrl+N", I "document-new.png", nullptr, 0},
    {2, "Открыть", "Открыть существующий чертеж Ctrl+O", "Ctrl+O", I "document-open.png", nullptr, 0},
    {3, "Очистить список...", nullptr, nullptr, MC "eraseall.png", nullptr, 0},
    {4, "Добавить документ", "Добавить к текущему проекту чертеж Ctrl+A", "Ctrl+Shift+A", I "add.png", nullptr, 0},
    {5, "Добавить изображение", "Добавить изображение в текущий документ", nullptr, I "image_add.png", nullptr, 0},
    {6, "Выполнить макрос", nullptr, "Ctrl+M", MC "run_macro.png", "macro", 0},
    {7, "Закрыть документ", "Закрыть текущий документ", nullptr, I "doc-close.png", "closedoc", 0},
    {8, "Сохранить", "Сохранить документ Ctrl+S", "Ctrl+S", I "document-save.png", nullptr, 0},
    {9, "Сохранить как...", "Сохранить документ как... Ctrl+Shift+S", "Ctrl+Shift+S", I "document-save-as.png", nullptr, 0},
    {10, "Сохранить и выйти", "Сохранить проект и рассчитать в Бланке проекта", nullptr, I "document-save-db.png", "saveandquit", 0},
    {11, "Сохранить выделенные объекты...", "Сохранить только выделенные объекты", nullptr, I "select1.png", nullptr, 0},
    {12, "Сохранить изображение", "Экспорт изображения", nullptr, I "image_save.png", nullptr, 0},
    {13, "Печать", nullptr, "Ctrl+P", ":/Brelvik/icons/Resurs/print-preview.png", nullptr, 0},
    {14, "Выход", "Закрыть программу", nullptr, nullptr, nullptr, 0},
    // Правка
    {15, "Отменить", "Отменить Ctrl+Z", "Ctrl+Z", I "undo.png", nullptr, 0},
    {16, "Повторить", "Повторить Ctrl+Y", "Ctrl+Y", I "redo.png", nullptr, 0},
    {17, "Выделить все", "Выделить все объекты сцены Ctrl+A", "Ctrl+A", I "selectall.png", nullptr, 0},
    {18, "Снять выделение", "Снять выделение со всех объектов сцены", nullptr, I "unselectall.png", nullptr, 0},
    // Вид
    {19, "Панели инструментов", "Диалоговое окно для панелей инструментов", nullptr, nullptr, nullptr, 0},
    {20, "Несколько видов", "Включить/выключить показ 4-х видов Tab", "Tab", I "workspace-switcher.png", nullptr, C},
    {21, "Ортогональные виды (для инженерного моделирования)",
     "Ортогональные виды (для инженерного моделирования, без искажения)", nullptr, I "view_parallel.png", nullptr, C},
    {22, "Перспективные виды", "Перспективные виды(от первого лица)", nullptr, I "view_perspective.png", nullptr, C},
    {23, "Аксонометрия", "Переключить на вид аксонометрию F8", "F8", V "axo.png", nullptr, 0},
    {24, "Вид спереди", "Переключить на вид спереди F5", "F5", V "speredi.png", nullptr, 0},
    {25, "Вид слева", "Переключить на вид слева F7", "F7", V "sleva.png", nullptr, 0},
    {26, "Вид сверху", "Переключить на вид сверху F6", "F6", V "sverhu.png", "top", 0},
    {27, "Вид справа", "Переключить на вид справа", nullptr, V "sprava.png", nullptr, 0},
    {28, "Вид сзади", "Переключить на вид сзади", nullptr, V "szadi.png", nullptr, 0},
    {29, "Вид снизу", "Переключить на вид снизу", nullptr, V "snizu.png", nullptr, 0},
    {30, "На всех видах", "Показать все", nullptr, I "fitall.png", nullptr, 0},
    {31, "На текущем виде", "Показать все F1", "F1", I "fitall.png", nullptr, 0},
    {32, "Показать выделенное", "Показать выделенное", nullptr, I "selected.png", nullptr, 0},
    {33, "Приблизить/отдалить", "Приблизить/отдалить", nullptr, I "dynzoom.png", nullptr, 0},
    {34, "Панорама", "Панорама", nullptr, I "panorama.png", nullptr, R},
    {35, "Вращение", "Вращение", nullptr, I "rotate.png", nullptr, R},
    {36, "Отобразить ребрами", "Отобразить ребрами", nullptr, I "lineoff.png", nullptr, C},
    {37, "Отобразить линиями", "Отобразить линиями", nullptr, I "lineon.png", nullptr, C},
    {38, "Отобразить текстурой", "Отобразить каркасом в текстуре", nullptr, I "textured.png", nullptr, C},
    {39, "Быстрая отрисовка сцены", "Простая отрисовка сцены с тенями и эффектами", nullptr, I "light_render.png", nullptr, C},
    {40, "Улучшенная отрисовка сцены", "Улучшенная отрисовка сцены с тенями и эффектами", nullptr, I "render.png", nullptr, C},
    // Параметры
    {41, "Установки", "Главные параметры программы", nullptr, nullptr, nullptr, 0},
    {42, "Сохранить расположение как стандартное", "Сохранить как стандартную схему расположения панелей", nullptr, nullptr, nullptr, 0},
    {43, "Загрузить стандарт", "Загрузить стандартное расположение панелей", nullptr, nullptr, nullptr, 0},
    {44, "Сохранить расположение как...", "Сохранить расположение панелей как...", nullptr, nullptr, nullptr, 0},
    {45, "Загрузить из файла", "Загрузить нестандартное расположение панелей", nullptr, nullptr, nullptr, 0},
    // Ворпель > Создать > Линии
    {53, "Эллипс", "Создать эллипс", nullptr, CR "2Dellipse.png", "lastrelease", 0},
    {57, "Прямоугольник по трем точкам", "Создать прямоугольник по трем точкам", nullptr, P "rectangle3.png", "lastrelease", 0},
    // Ворпель > Создать > Примитивы
    {58, "Диск с заданием плоскости", "Создать диск по плоскости", nullptr, P "disk_pntvecr.png", "disk", 0},
    {59, "Диск по вектору", "Создать диск по двум точкам", nullptr, P "disk_r.png", "disk2", 0},
    {60, "Диск по трем точкам", "Создать диск по трем точкам", nullptr, P "disk3points.png", "disk3", 0},
    {61, "Плоскость по двум точкам", "Создать плоскость по двум точкам", nullptr, P "plane2points.png", "plane", 0},
    {62, "Плоскость по трем точкам", "Создать плоскость по трем точкам", nullptr, P "plane3points.png", "lastrelease", 0},
    // Ворпель > Создать > Преобразования
    // Ворпель > Создать > Контур
    {77, "Правка контура", "Редактировать форму деталей, длинномеров", nullptr, T "edit_wire.png", "editpath", 0},
    {78, "Замкнуть контур", "Преобразовать открытый контур в замкнутый", nullptr, T "closecontour.png", "lastrelease", 0},
    // Ворпель > Создать > Поверхность
    {80, "Добавить отверстие", "Добавить отверстие(контур) в созданную поверхность", nullptr, T "supressHolesOnFace.png",
     "lastrelease", 0},
    {85, "Объединить тела", "Объединить тела (с линиями построения)", nullptr, T "glue.png", "lastrelease", 0},
    {86, "Объединить тела", "Объединить тела (без линий построения)", nullptr, T "glue2.png", "lastrelease", 0},
    {87, "Разобрать тело", "Разобрать тело на поверхности", nullptr, T "free_faces.png", "solidtofaces", 0},
    // Ворпель > Создать > Булевы операции
    {88, "Объединение", "Объединение тел", nullptr, T "fuse.png", "fuse", 0},
    {89, "Вычитание", "Вычитание одного тела из другого", nullptr, T "cut.png", "cut", 0},
    {90, "Пересечение", "Создать объект из пересечения двух тел", nullptr, T "common.png", "common", 0},
    // Ворпель > Создать > Графика
    {92, "Текст", "Создать текст", nullptr, G "addtext.png", "text", 0},
    {93, "Размер", "Создать размер", nullptr, G "razmers.png", "dim", 0},
    // Ворпель > Структ операции
    {95, "Редакт группу", "Редактировать группу", nullptr, T "group_edit.png", "editgroup", 0},
    {96, "Добавить в группу", "Добавить объекты в существующую группу", nullptr, T "group_add.png", "addgroup", 0},
    {97, "Извлечь из группы", "Выделить объекты внутри группы для их извлечения", nullptr, T "group_minus.png",
     "extractobjgroup", 0},
    {98, "Разобрать группу", "Разобрать группу", nullptr, T "group_del.png", "remgroup", 0},
    // Ворпель > Редактировать
    {101, "Сдвиг", "Сдвиг по вектору из центра гравитации", nullptr, T "movevector.png", "move", 0},
    {102, "Сдвиг с дублир.", "Копировать по вектору из центра гравитации", nullptr, T "copyvector.png", "movecopy", 0},
    {103, "Поворот", "Поворот с использованием центра гравитации", nullptr, T "rotate.png", "rotate", 0},
    {104, "Поворот с дублир.", "Поворот с использованием центра гравитации /с дублир/", nullptr, T "copyrotate.png",
     "rotatecopy", 0},
    {105, "Симметрия", "Симметрия по одной точке", nullptr, T "mirrorPoint.png", "mirror", 0},
    {106, "Симметрия с дублир.", "Симметрия по одной точке с дублированием", nullptr, T "copymirrorPoint.png",
     "mirrorcopy", 0},
    {107, "Симметрия по вект.", "Симметрия по двум точкам", nullptr, T "mirrorAxe.png", "mirrorax", 0},
    {108, "Симметрия по вект. с дублир.", "Симметрия по двум точкам с дублированием", nullptr, T "copymirrorAxe.png",
     "mirroraxcopy", 0},
    {109, "Масштаб", "Масштаб без дублирования", nullptr, T "scale.png", "scale", 0},
    {110, "Масштаб с дублир.", "Масштаб с дублированием", nullptr, T "copyscale.png", "scalecopy", 0},
    // Ворпель > Информация
    {111, "Базовые свойства", "Узнать базовые свойства объекта", nullptr, T "basicproperties.png", "baseprop", 0},
    {112, "Габарит", "Узнать габариты объекта", nullptr, T "gabarit.png", "bounding", 0},
    {113, "Центр массы", "Узнать центр массы", nullptr, T "centerofmass.png", "centerofmass", 0},
    {114, "Матрица инерции", "Расчетная матрица инерции", nullptr, T "axisinertia.png", "inertia", 0},
    {115, "Расстояние", "Узнать расстояние между двух точек", nullptr, T "distance.png", "distance", 0},
    {116, "Угол", "Вычислить угол по трем точкам", nullptr, T "angle.png", "angle", 0},
    // Ворпель > Материалы, Визуализация, Прототип, Проект
    {117, "Базовые", nullptr, nullptr, nullptr, "mainMaterials", 0},
    {118, "Библиотека", nullptr, nullptr, nullptr, "protoMaterials", 0},
    {119, "Залить материалом", nullptr, nullptr, I "colors.png", "editObjMaterial", 0},
    {120, "Толщина линий", nullptr, nullptr, nullptr, "linewidth", 0},
    {121, "Добавить", nullptr, nullptr, nullptr, "addProto", 0},
    {122, "Редактировать", nullptr, nullptr, nullptr, "editProto", 0},
    {123, "Редактировать групповые параметры", nullptr, nullptr, nullptr, "editGroupProto", 0},
    {124, "Настроить групповые параметры", nullptr, nullptr, nullptr, "editProtoParam", 0},
    {125, "Сохранить", nullptr, nullptr, I "document-save.png", "saveproj", 0},
    // Мебель
    {126, "Создать/Редакт", "Создать или отредактировать комнату", nullptr, M "Room.png", "room", 0},
    {127, "Активная стена", "Выбрать активную стену", nullptr, M "active_wall.png", "activewall", 0},
    {128, "Добавить", "Показать панель добавления объектов", nullptr, M "addmebobject.png", nullptr, C},
    {129, "Редактировать", "Редактировать объект", nullptr, M "editmebobject.png", "editProto", 0},
    {130, "Редактировать группу", "Редактировать группу объектов по схожим параметрам", nullptr,
     M "greditmebobject.png", "editGroupProto", 0},
    {131, "Передвинуть", "Передвинуть объект", nullptr, M "movemebobject.png", "moveobject", 0},
    {132, "Копировать", "Копировать объект", nullptr, M "copymebobject.png", "copyobject", 0},
    {133, "Заменить", "Заменить объект", nullptr, M "replacemebobject.png", "replaceobject", 0},
    {134, "Удалить", "Удалить объект", nullptr, M "removemebobject.png", "erase", 0},
    {135, "Поворот", "Повернуть объект произвольно", nullptr, M "simmebrotate.png", "rotate", 0},
    {136, "Сдвиг", "Сдвиг объекта", nullptr, M "simmovemebobject.png", "move", 0},
    {137, "По списку", nullptr, nullptr, nullptr, "vibylist", 0},
    {138, "Стандартный", nullptr, nullptr, nullptr, "vibydefault", 0},
    {139, "По списку", nullptr, nullptr, nullptr, "vifilter", 0},
    {140, "Стандартные", nullptr, nullptr, nullptr, "vifilter 1 1 0 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 0", 0},
    // Окна
    {141, "Расположить плотно", "Переключение видов", nullptr, I "workspace-switcher.png", nullptr, 0},
    {142, "Расположить каскадом", "Переключение видов", nullptr, I "workspace-cascade.png", nullptr, 0},
    // Справка
    {143, "Всплывающие подсказки",
     "Запретить или разрешить показ всплывающих подсказок во время проектирования", nullptr, nullptr, nullptr, C},
    {144, "Вызов справки", "Вывод справочной системы Ворпель", "F12", MC "help-command.png", nullptr, 0},
    {145, "О программе", "Вывод сведений о программе", nullptr, I "help-about.png", nullptr, 0},
};

} // namespace

const std::vector<ActionSpec> &actionCatalogue()
{
    return Catalogue;
}

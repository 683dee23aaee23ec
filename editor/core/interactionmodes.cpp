#include "editor/core/interactionmodes.h"

namespace {

// Modes 0..70 in order. Mode 52 (choosing the active wall) keeps the prompt.
const InteractionMode Modes[InteractionModeCount] = {
    {"Координаты точки: ", Pick::Point, 0}, // 0
    {"Начало линии: ", Pick::Point, 0}, // 1
    {"Конец линии: ", Pick::LineEnd, 0}, // 2
    {"Центр окружности: ", Pick::Point, 0}, // 3
    {"Диаметр окружности: ", Pick::CircleDiameter, 0}, // 4
    {"Первая точка окружности: ", Pick::FirstMarkedPoint, 0}, // 5
    {"Вторая точка окружности: ", Pick::SecondMarkedPoint, 0}, // 6
    {"Третья точка окружности: ", Pick::CircleThirdPoint, 0}, // 7
    {"Начало дуги: ", Pick::FirstMarkedPoint, 0}, // 8
    {"Конец дуги: ", Pick::SecondMarkedPoint, 0}, // 9
    {"Точка на дуге: ", Pick::ArcThirdPoint, 0}, // 10
    {"Первая точка прямоугольника: ", Pick::Point, 0}, // 11
    {"Вторая точка прямоугольника: ", Pick::RectangleCorner, 0}, // 12
    {"Первая точка параллелепипеда: ", Pick::Point, 0}, // 13
    {"Вторая точка параллелепипеда: ", Pick::BoxCorner, 0}, // 14
    {"Начало цилиндра: ", Pick::Point, 0}, // 15
    {"Конец цилиндра: ", Pick::AxisEnd, 0}, // 16
    {"Диаметр цилиндра: ", Pick::CylinderDiameter, 0}, // 17
    {"Начало оси: ", Pick::Point, 0}, // 18
    {"Конец оси: ", Pick::AxisEnd, 0}, // 19
    {"Диметр первый конуса: ", Pick::AxisCircleDiameter, 0}, // 20
    {"Диметр второй конуса: ", Pick::ConeSecondDiameter, 0}, // 21
    {"Точка на оси: ", Pick::AxisEnd, 0}, // 22
    {"Диаметр окружности: ", Pick::AxisCircleDiameter, 0}, // 23
    {"Диаметр сферы: ", Pick::SphereDiameter, 0}, // 24
    {"Диаметр образующей: ", Pick::TorusDiameter, 0}, // 25
    {"Имена объектов для объединения в контур: ", Pick::ContourPart, 1}, // 26
    {"Выберите контур для покрытия: ", Pick::CoverContour, 1}, // 27
    {"Имя объекта, по которому создаем призму: ", Pick::PrismProfile, 1}, // 28
    {"Вектор призмы (X,Y,Z): ", Pick::PrismVector, 0}, // 29
    {"Конец оси симметрии: ", Pick::MirrorAxisEnd, 0}, // 30
    {"Имена объектов для включения в группу: ", Pick::NamedObject, 1}, // 31
    {"Щелкайте на объекте для извлечения из него поверхностей", Pick::FaceSplit, 1}, // 32
    {"Щелкайте на объектах для исключения их из группы (по завершению нажмите Enter или Esc)", Pick::GroupMember, 1}, // 33
    {"Имена объектов для удаления: ", Pick::NamedObject, 1}, // 34
    {"Выберите группу для редактирования: ", Pick::GroupToEdit, 1}, // 35
    {"Выберите группу для разваливания: ", Pick::GroupToBreak, 1}, // 36
    {"Выберите группу для добавления объектов: ", Pick::GroupToExtend, 1}, // 37
    {"Имя первого объекта: ", Pick::BooleanOperand, 1}, // 38
    {"Имя второго объекта: ", Pick::BooleanOperand, 1}, // 39
    {"Имя объекта: ", Pick::ObjectChoice, 1}, // 40
    {"Выберите объект для редактирования: ", Pick::PrototypeToEdit, 1}, // 41
    {"Имена объектов: ", Pick::NamedObject, 1}, // 42
    {"Вектор сдвига: ", Pick::MoveVector, 0}, // 43
    {"Первая точка: ", Pick::Point, 0}, // 44
    {"Вторая точка: ", Pick::AxisEnd, 0}, // 45
    {"Точка вершины угла: ", Pick::Point, 0}, // 46
    {"Точка первой стороны угла: ", Pick::AxisEnd, 0}, // 47
    {"Точка второй стороны угла: ", Pick::AngleSide, 0}, // 48
    {"Точка вставки объекта: ", Pick::InsertionPoint, 0}, // 49
    {"Угол поворота: ", Pick::RotationAngle, 0}, // 50
    {"Точка симметрии: ", Pick::MirrorPoint, 0}, // 51
    {nullptr, Pick::Wall, -1}, // 52
    {"Выберите объект: ", Pick::PrototypeGroup, 1}, // 53
    {"Выберите объект для замены: ", Pick::PrototypeGroup, 1}, // 54
    {"Выберите объект которым заменяем: ", Pick::PrototypeGroup, 1}, // 55
    {"Первый отрезок: ", Pick::FilletSegment, 1}, // 56
    {"Второй отрезок: ", Pick::FilletSegment, 1}, // 57
    {"Выберите объекты для заливки материалом: ", Pick::MaterialFill, 1}, // 58
    {"Укажите точки, через которые проходит сплайн: ", Pick::SplinePoint, 0}, // 59
    {"Центр дуги: ", Pick::FirstMarkedPoint, 0}, // 60
    {"Начало дуги: ", Pick::SecondMarkedPoint, 0}, // 61
    {"Конец дуги: ", Pick::ArcCentreEnd, 0}, // 62
    {"Выберите контур для редактирования: ", Pick::EditableContour, 1}, // 63
    {"Передвигайте маркеры на контуре. По завершению нажмите Enter или Esc для отмены. ", Pick::ContourMarker, 1}, // 64
    {"Укажите контрольные точки: ", Pick::ControlPoint, 0}, // 65
    {"Укажите сплайны для построения поверхности (от 2 до 4): ", Pick::SurfaceSpline, -1}, // 66
    {"Укажите кривые Безье для построения поверхности Безье (от 2 до 4): ", Pick::SurfaceBezier, -1}, // 67
    {"Укажите точки, по которым строим кривую Безье: ", Pick::BezierPoint, 0}, // 68
    {"Имена поверхностей для объединения(или создания твердого тела): ", Pick::SewingFace, 1}, // 69
    {"Положение размерной линии: ", Pick::Point, 0}, // 70
};

} // namespace

const InteractionMode *interactionMode(int mode)
{
    return mode >= 0 && mode < InteractionModeCount ? &Modes[mode] : nullptr;
}

#include "editor/core/interactionmodes.h"

#include <array>

namespace {

// Choosing the active wall keeps the prompt.
const InteractionMode Modes[] = {
    {Mode::PointCoordinates, "Координаты точки: ", Pick::Point, Cursor::CrossHair},
    {Mode::LineStart, "Начало линии: ", Pick::Point, Cursor::CrossHair},
    {Mode::LineEnd, "Конец линии: ", Pick::LineEnd, Cursor::CrossHair},
    {Mode::CircleCentre, "Центр окружности: ", Pick::Point, Cursor::CrossHair},
    {Mode::CircleDiameter, "Диаметр окружности: ", Pick::CircleDiameter, Cursor::CrossHair},
    {Mode::CircleFirstPoint, "Первая точка окружности: ", Pick::FirstMarkedPoint, Cursor::CrossHair},
    {Mode::CircleSecondPoint, "Вторая точка окружности: ", Pick::SecondMarkedPoint, Cursor::CrossHair},
    {Mode::CircleThirdPoint, "Третья точка окружности: ", Pick::CircleThirdPoint, Cursor::CrossHair},
    {Mode::ArcStart, "Начало дуги: ", Pick::FirstMarkedPoint, Cursor::CrossHair},
    {Mode::ArcEnd, "Конец дуги: ", Pick::SecondMarkedPoint, Cursor::CrossHair},
    {Mode::ArcMiddle, "Точка на дуге: ", Pick::ArcThirdPoint, Cursor::CrossHair},
    {Mode::RectangleFirst, "Первая точка прямоугольника: ", Pick::Point, Cursor::CrossHair},
    {Mode::RectangleSecond, "Вторая точка прямоугольника: ", Pick::RectangleCorner, Cursor::CrossHair},
    {Mode::BoxFirst, "Первая точка параллелепипеда: ", Pick::Point, Cursor::CrossHair},
    {Mode::BoxSecond, "Вторая точка параллелепипеда: ", Pick::BoxCorner, Cursor::CrossHair},
    {Mode::CylinderStart, "Начало цилиндра: ", Pick::Point, Cursor::CrossHair},
    {Mode::CylinderEnd, "Конец цилиндра: ", Pick::AxisEnd, Cursor::CrossHair},
    {Mode::CylinderDiameter, "Диаметр цилиндра: ", Pick::CylinderDiameter, Cursor::CrossHair},
    {Mode::AxisStart, "Начало оси: ", Pick::Point, Cursor::CrossHair},
    {Mode::AxisEnd, "Конец оси: ", Pick::AxisEnd, Cursor::CrossHair},
    {Mode::ConeFirstDiameter, "Диметр первый конуса: ", Pick::AxisCircleDiameter, Cursor::CrossHair},
    {Mode::ConeSecondDiameter, "Диметр второй конуса: ", Pick::ConeSecondDiameter, Cursor::CrossHair},
    {Mode::AxisPoint, "Точка на оси: ", Pick::AxisEnd, Cursor::CrossHair},
    {Mode::AxisCircleDiameter, "Диаметр окружности: ", Pick::AxisCircleDiameter, Cursor::CrossHair},
    {Mode::SphereDiameter, "Диаметр сферы: ", Pick::SphereDiameter, Cursor::CrossHair},
    {Mode::TorusTubeDiameter, "Диаметр образующей: ", Pick::TorusDiameter, Cursor::CrossHair},
    {Mode::PathObjects, "Имена объектов для объединения в контур: ", Pick::ContourPart, Cursor::PointingHand},
    {Mode::ContourToCover, "Выберите контур для покрытия: ", Pick::CoverContour, Cursor::PointingHand},
    {Mode::PrismObject, "Имя объекта, по которому создаем призму: ", Pick::PrismProfile, Cursor::PointingHand},
    {Mode::PrismVector, "Вектор призмы (X,Y,Z): ", Pick::PrismVector, Cursor::CrossHair},
    {Mode::MirrorAxisEnd, "Конец оси симметрии: ", Pick::MirrorAxisEnd, Cursor::CrossHair},
    {Mode::GroupObjects, "Имена объектов для включения в группу: ", Pick::NamedObject, Cursor::PointingHand},
    {Mode::FacesOfSolid, "Щелкайте на объекте для извлечения из него поверхностей", Pick::FaceSplit, Cursor::PointingHand},
    {Mode::ExtractFromGroup, "Щелкайте на объектах для исключения их из группы (по завершению нажмите Enter или Esc)", Pick::GroupMember, Cursor::PointingHand},
    {Mode::EraseObjects, "Имена объектов для удаления: ", Pick::NamedObject, Cursor::PointingHand},
    {Mode::GroupToEdit, "Выберите группу для редактирования: ", Pick::GroupToEdit, Cursor::PointingHand},
    {Mode::GroupToBreak, "Выберите группу для разваливания: ", Pick::GroupToBreak, Cursor::PointingHand},
    {Mode::GroupToExtend, "Выберите группу для добавления объектов: ", Pick::GroupToExtend, Cursor::PointingHand},
    {Mode::FirstObject, "Имя первого объекта: ", Pick::BooleanOperand, Cursor::PointingHand},
    {Mode::SecondObject, "Имя второго объекта: ", Pick::BooleanOperand, Cursor::PointingHand},
    {Mode::OneObject, "Имя объекта: ", Pick::ObjectChoice, Cursor::PointingHand},
    {Mode::ObjectToEdit, "Выберите объект для редактирования: ", Pick::PrototypeToEdit, Cursor::PointingHand},
    {Mode::ObjectNames, "Имена объектов: ", Pick::NamedObject, Cursor::PointingHand},
    {Mode::MoveVector, "Вектор сдвига: ", Pick::MoveVector, Cursor::CrossHair},
    {Mode::FirstPoint, "Первая точка: ", Pick::Point, Cursor::CrossHair},
    {Mode::SecondPoint, "Вторая точка: ", Pick::AxisEnd, Cursor::CrossHair},
    {Mode::AngleVertex, "Точка вершины угла: ", Pick::Point, Cursor::CrossHair},
    {Mode::AngleFirstSide, "Точка первой стороны угла: ", Pick::AxisEnd, Cursor::CrossHair},
    {Mode::AngleSecondSide, "Точка второй стороны угла: ", Pick::AngleSide, Cursor::CrossHair},
    {Mode::InsertionPoint, "Точка вставки объекта: ", Pick::InsertionPoint, Cursor::CrossHair},
    {Mode::RotationAngle, "Угол поворота: ", Pick::RotationAngle, Cursor::CrossHair},
    {Mode::MirrorPoint, "Точка симметрии: ", Pick::MirrorPoint, Cursor::CrossHair},
    {Mode::ActiveWall, nullptr, Pick::Wall, Cursor::Arrow},
    {Mode::ObjectToPlace, "Выберите объект: ", Pick::PrototypeGroup, Cursor::PointingHand},
    {Mode::ObjectToReplace, "Выберите объект для замены: ", Pick::PrototypeGroup, Cursor::PointingHand},
    {Mode::ReplacingObject, "Выберите объект которым заменяем: ", Pick::PrototypeGroup, Cursor::PointingHand},
    {Mode::FirstSegment, "Первый отрезок: ", Pick::FilletSegment, Cursor::PointingHand},
    {Mode::SecondSegment, "Второй отрезок: ", Pick::FilletSegment, Cursor::PointingHand},
    {Mode::MaterialObjects, "Выберите объекты для заливки материалом: ", Pick::MaterialFill, Cursor::PointingHand},
    {Mode::SplinePoints, "Укажите точки, через которые проходит сплайн: ", Pick::SplinePoint, Cursor::CrossHair},
    {Mode::ArcCentre, "Центр дуги: ", Pick::FirstMarkedPoint, Cursor::CrossHair},
    {Mode::ArcCentreStart, "Начало дуги: ", Pick::SecondMarkedPoint, Cursor::CrossHair},
    {Mode::ArcCentreEnd, "Конец дуги: ", Pick::ArcCentreEnd, Cursor::CrossHair},
    {Mode::PathToEdit, "Выберите контур для редактирования: ", Pick::EditableContour, Cursor::PointingHand},
    {Mode::PathMarkers, "Передвигайте маркеры на контуре. По завершению нажмите Enter или Esc для отмены. ", Pick::ContourMarker, Cursor::PointingHand},
    {Mode::ControlPoints, "Укажите контрольные точки: ", Pick::ControlPoint, Cursor::CrossHair},
    {Mode::SurfaceSplines, "Укажите сплайны для построения поверхности (от 2 до 4): ", Pick::SurfaceSpline, Cursor::Arrow},
    {Mode::SurfaceBeziers, "Укажите кривые Безье для построения поверхности Безье (от 2 до 4): ", Pick::SurfaceBezier, Cursor::Arrow},
    {Mode::BezierPoints, "Укажите точки, по которым строим кривую Безье: ", Pick::BezierPoint, Cursor::CrossHair},
    {Mode::SurfacesToSew, "Имена поверхностей для объединения(или создания твердого тела): ", Pick::SewingFace, Cursor::PointingHand},
    {Mode::DimensionLine, "Положение размерной линии: ", Pick::Point, Cursor::CrossHair},
};

} // namespace

const InteractionMode *interactionMode(int mode)
{
    // Indexed once by the modes the entries name, whatever their order.
    static const auto byMode = [] {
        std::array<const InteractionMode *, InteractionModeCount> index{};
        for (const InteractionMode &entry : Modes)
            index[entry.mode] = &entry;
        return index;
    }();
    return mode >= 0 && mode < InteractionModeCount ? byMode[mode] : nullptr;
}

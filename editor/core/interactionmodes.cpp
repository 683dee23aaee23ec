/*
 * Gives each interaction mode its prompt, pick state and cursor, and turns what is typed at a step
 * into the text a command receives. interactionMode() finds the entry of a mode in the Modes
 * table. stepTakes() sorts a pick state into a number, a diameter, a point or names, and
 * typedStepAnswer() splits, checks and rewrites the typed text by that kind. The table, its index
 * and the number ranges do not change once made, so calls do not affect one another.
 */
#include "editor/core/interactionmodes.h"

#include "common/typednumber.h"
#include "editor/core/inputbounds.h"

#include <QRegularExpression>
#include <QStringList>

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
    {Mode::BoxSecond, "Вторая точка параллелепипеда: ", Pick::PreviewedPoint, Cursor::CrossHair},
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

// Returns a pointer into the static table, not to be deleted, or null for a mode out of range or
// without an entry. The entry of Mode::ActiveWall has a null prompt, so a caller has to test the
// prompt as well as the entry.
const InteractionMode *interactionMode(int mode)
{
    // Indexed once by the modes the entries name, whatever their order.
    static const auto byMode = [] {
        // The braces fill the index with nulls; without them a mode missing from the table would
        // give an indeterminate pointer instead of null.
        std::array<const InteractionMode *, InteractionModeCount> index{};
        // The mode is used as an index unchecked, so every entry's mode has to lie from 0 to
        // InteractionModeCount - 1. If two entries named the same mode, the later one would win.
        for (const InteractionMode &entry : Modes)
            index[entry.mode] = &entry;
        return index;
    }();
    // The range is tested before the array is read, so -1 or InteractionModeCount itself gives
    // null.
    return mode >= 0 && mode < InteractionModeCount ? byMode[mode] : nullptr;
}

// Decides how strictly typed text is checked. A new pick state that expects a point or a size has
// to be listed here, or its answers pass as names and are not refused.
StepTakes stepTakes(int state)
{
    switch (state) {
    case Pick::RotationAngle:
        return StepTakes::Number;
    case Pick::CircleDiameter:
    case Pick::AxisCircleDiameter:
    case Pick::CylinderDiameter:
    case Pick::SphereDiameter:
    case Pick::TorusDiameter:
    case Pick::ConeSecondDiameter:
        return StepTakes::Diameter;
    case Pick::Point:
    case Pick::LineEnd:
    case Pick::FirstMarkedPoint:
    case Pick::SecondMarkedPoint:
    case Pick::CircleThirdPoint:
    case Pick::ArcThirdPoint:
    case Pick::RectangleCorner:
    case Pick::PreviewedPoint:
    case Pick::AxisEnd:
    case Pick::PrismVector:
    case Pick::MoveVector:
    case Pick::InsertionPoint:
    case Pick::AngleSide:
    case Pick::MirrorPoint:
    case Pick::MirrorAxisEnd:
    case Pick::ArcCentreEnd:
        return StepTakes::Point;
    // SplinePoint, ControlPoint and BezierPoint also end here: their answers may have any number
    // of words, and no zeros are added to make up three coordinates.
    default:
        return StepTakes::Names;
    }
}

namespace {

// The words of an answer: split at its semicolons when it has any (a word may then have
// blanks between thousands), else at its blanks when it has any (a comma inside a word is
// then decimal), else at its commas.
QStringList answerWords(const QString &typed)
{
    // Trimmed first, because a blank at either end would choose the split at blanks: " 100,200,0"
    // would then stay one word instead of three.
    const QString text = typed.trimmed();
    // "1 000,5; 200; 0" gives "1 000,5", "200" and "0". Empty pieces are dropped, so "10;;20" is
    // two words and the gap does not stand for a zero.
    if (text.contains(QLatin1Char(';'))) {
        QStringList words;
        for (const QString &word : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!word.trimmed().isEmpty())
                words << word.trimmed();
        return words;
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // "100,5 200 0" gives "100,5", "200" and "0", the comma being left for the number reader.
    if (text.contains(blanks))
        return text.split(blanks, Qt::SkipEmptyParts);
    // With neither semicolon nor blank the comma separates, so "100,200,0" is three words, and
    // "100,5" alone is the two words "100" and "5", not a decimal. Empty text gives an empty list.
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// A command line has always read an exponent ("1e3").
const brv::NumberRange kCoordinate =
    brv::NumberRange::real(-inputbounds::kMostCoordinate, inputbounds::kMostCoordinate, brv::kAnyDecimals)
        .withExponent();
// Differs from kCoordinate in its lower bound: a diameter below zero is refused.
const brv::NumberRange kDiameter =
    brv::NumberRange::real(0, inputbounds::kMostCoordinate, brv::kAnyDecimals).withExponent();

} // namespace

// A refusal returns early with problem filled and values left empty; success fills values and sets
// taken. Numbers are rewritten by storedNumberText(), so the command does not depend on how they
// were typed.
StepAnswer typedStepAnswer(int pickState, const QString &prompt, const QString &typed)
{
    // The name of the step as refusals quote it: "Диаметр сферы: " becomes "Диаметр сферы". The
    // trim has to come first, since the prompts have a blank after the colon and endsWith() would
    // miss it.
    QString field = prompt.trimmed();
    if (field.endsWith(QLatin1Char(':')))
        field.chop(1);
    StepAnswer answer;
    const StepTakes takes = stepTakes(pickState);
    if (takes == StepTakes::Number || takes == StepTakes::Diameter) {
        // An angle shares the signed range of coordinates, so -90 is accepted. The text goes to
        // readTypedNumber() whole, not through answerWords(), which would cut "12,5" into two
        // words.
        const brv::NumberRange &range = takes == StepTakes::Diameter ? kDiameter : kCoordinate;
        const brv::TypedNumber number = brv::readTypedNumber(typed, range);
        if (!number.read()) {
            answer.problem = brv::typedNumberRefusal(field, typed, range, number.outcome);
            return answer;
        }
        answer.values = brv::storedNumberText(number.value);
        answer.taken = true;
        return answer;
    }
    QStringList words = answerWords(typed);
    if (takes == StepTakes::Point) {
        // Too many words refuse the whole answer instead of being cut to three: "1 2 3 4" is more
        // likely a mistyped decimal or separator than a point with something to spare.
        if (words.size() > 3) {
            answer.problem = QStringLiteral("«%1»: «%2» не точка. Введите до трех координат через пробел (100,5 200 0) "
                                            "или через запятую без пробелов (100,200,0).")
                                 .arg(field, typed.trimmed());
            return answer;
        }
        // The words are replaced in place through the reference. The first one that is not a
        // coordinate ends the step, and the refusal quotes that word alone, not the whole answer.
        for (QString &word : words) {
            const brv::TypedNumber number = brv::readTypedNumber(word, kCoordinate);
            if (!number.read()) {
                answer.problem = brv::typedNumberRefusal(field, word, kCoordinate, number.outcome);
                return answer;
            }
            word = brv::storedNumberText(number.value);
        }
        // Coordinates left out are zero: "100 200" becomes "100 200 0", and an empty answer
        // becomes the origin, "0 0 0".
        while (words.size() < 3)
            words << QStringLiteral("0");
    } else {
        // Names stay as they are, commas between them separating them as ever; a number written
        // the Russian way reaches the command with a point.
        QStringList values;
        // A word can still hold a comma here only if the answer was split at blanks or semicolons.
        // In "1,5 a,b" the first word reads as a number and becomes "1.5", while the second does
        // not and becomes the names "a" and "b". A word without a comma is kept as typed, even
        // when it is a number.
        for (const QString &word : qAsConst(words)) {
            double value = 0;
            if (word.contains(QLatin1Char(',')) && brv::parseTypedNumber(word, &value, nullptr, kCoordinate.exponent))
                values << brv::storedNumberText(value);
            else
                values << word.split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
        // A separate list is needed because one word may have become several names, which the loop
        // could not insert into the list it walks.
        words = values;
    }
    // Whatever separated the words, the command gets blanks: at a point step "1;2;3", "1,2,3" and
    // "1 2 3" all give "1 2 3".
    answer.values = words.join(QLatin1Char(' '));
    // An empty answer to a names step is taken too, with empty values, so a caller that needs a
    // name has to check for that itself.
    answer.taken = true;
    return answer;
}

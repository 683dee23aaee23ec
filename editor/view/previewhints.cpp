// The status-bar hints of the steps that wait for objects: what the object under the
// pointer is and whether the step can use it.

#include "editor/view/previewview2.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/modeling/prismcommand.h"

#include <TNaming_NamedShape.hxx>
#include <TopExp_Explorer.hxx>

namespace {

void show(const QString &message)
{
    macroAnalizer()->showStatusMessage(message);
}

QString nameText(const TDF_Label &object)
{
    return QStringLiteral("Имя объекта: ") + ::objectName(object);
}

// Accepts a member or a top-level object alike, so callers need not ask which one they have.
TDF_Label outermost(const TDF_Label &object)
{
    return isTopLevelObject(object) ? object : topLevelObjectLabel(object);
}

// The hint of a step that takes one drawn object of the given kinds: blank over nothing,
// the object's name, then whether the step can use it. inGroup says the object lies in a
// group the step does not take apart: then the group text is shown instead, after the name
// when it begins with a space as the other texts do, on its own otherwise.
void hintSingleOfKinds(const QVector<int> &highlighted, const TDF_Label &first, bool inGroup,
                       const QStringList &drivers, const char *usable, const char *unusable, const char *group)
{
    if (highlighted.isEmpty()) {
        show(QString());
        return;
    }
    const QString message = nameText(first);
    // An object without a driver name gets just its own name. This is tested before group
    // membership and kind, so such an object is not called unusable.
    const QString driver = driverName(first);
    const QString groupText = QString::fromUtf8(group);
    if (driver.isEmpty())
        show(message);
    else if (inGroup)
        show(groupText.startsWith(QLatin1Char(' ')) ? message + groupText : groupText);
    else
        show(message + QString::fromUtf8(drivers.contains(driver) ? usable : unusable));
}

} // namespace

void PreviewView2::hintSewingFace()
{
    // A group is picked whole: more than one object lit is a group.
    hintSingleOfKinds(m_highlighted, firstObject(false), m_highlighted.size() > 1, {QStringLiteral("Face")},
                      " Эту поверхность можно сшить с другими поверхностями.",
                      " Его невозможно использовать, т.к. он не является поверхностью.",
                      "Сначала необходимо извлечь объект из группы для построения.");
}

// Membership is judged by the number of lit objects, as in hintSewingFace. The group text has no
// leading space, so it replaces the object's name instead of following it.
void PreviewView2::hintContourPart()
{
    hintSingleOfKinds(m_highlighted, firstObject(false), m_highlighted.size() > 1,
                      {QStringLiteral("Line"), QStringLiteral("Circle2"), QStringLiteral("Circle3"),
                       QStringLiteral("Arc"), QStringLiteral("Rectangle2"), QStringLiteral("Spline"),
                       QStringLiteral("Arc2"), QStringLiteral("Bezier")},
                      " Его можно добавить в контур.", " Его невозможно добавить в контур, т.к. он не является линией.",
                      "Контур по группе не строим. Сначала необходимо извлечь линию для построения.");
}

void PreviewView2::hintCoverContour()
{
    // Here the label itself tells whether it lies in a group, so a member lit on its own is
    // refused too. The question is asked even when nothing is lit, but the helper then blanks the
    // hint without using the answer.
    const TDF_Label first = firstObject(false);
    hintSingleOfKinds(m_highlighted, first, !isTopLevelObject(first), {QStringLiteral("Path")},
                      " Его можно покрыть материалом.",
                      " Его невозможно покрыть материалом, т.к. объект не является контуром.",
                      " Его невозможно покрыть материалом, т.к. объект включен в группу.");
}

void PreviewView2::hintPrismProfile()
{
    const TDF_Label first = firstObject(false);
    // The accepted kinds come from PrismCommand rather than from a list kept here, so a kind added
    // there is accepted by this hint as well.
    hintSingleOfKinds(m_highlighted, first, !isTopLevelObject(first), PrismCommand::profileKinds(),
                      " По нему можно построить призму.",
                      " По этому объекту призму не строим (нужна поверхность или контур).",
                      " По этому объекту призму не строим, т.к. он включен в группу.");
}

// Accepts an object of any kind: the result is false just when nothing is lit. For a member, the
// name of its outermost group follows its own.
bool PreviewView2::hintNamedObject()
{
    if (m_highlighted.isEmpty()) {
        show(QString());
        return false;
    }
    const TDF_Label first = firstObject(false);
    QString message = nameText(first);
    if (!isTopLevelObject(first))
        message += QStringLiteral(" Объект входит в группу: ") + ::objectName(topLevelObjectLabel(first));
    show(message);
    return true;
}

void PreviewView2::hintGroupChoice()
{
    if (m_highlighted.isEmpty()) {
        show(QString());
        return;
    }
    const TDF_Label first = firstObject(false);
    // A member is reported under its group's name alone, since the group is what this step edits;
    // a top-level object is reported under its own name.
    if (isTopLevelObject(first))
        show(QStringLiteral("Имя объекта: %1. Объект не входит ни в какие группы.").arg(::objectName(first)));
    else
        show(QStringLiteral("Группа: %1. Можно отредактировать").arg(::objectName(topLevelObjectLabel(first))));
}

// The result tells the caller whether the step can use the object, not whether a message was
// shown: a single object outside any group gets a message and still returns false.
bool PreviewView2::hintGroupMember()
{
    if (m_highlighted.size() != 1) {
        show(QString());
        return false;
    }
    const TDF_Label first = firstObject(true);
    if (isTopLevelObject(first)) {
        show(QStringLiteral("Выделенный объект не входит ни в какие группы."));
        return false;
    }
    // Both names go into one arg call, which fills the places in a single pass. With two chained
    // calls, a name that itself contains "%2" would be filled in by the second one.
    show(QStringLiteral("Имя объекта: %1. Объект входит в группу: %2.")
             .arg(::objectName(first), ::objectName(topLevelObjectLabel(first))));
    return true;
}

bool PreviewView2::hintFaceSplit()
{
    // Anything but exactly one lit object becomes a null label, so both unsuitable cases share the
    // blank hint below. IsNull must be tested before the label is asked for its attribute.
    const TDF_Label first = m_highlighted.size() == 1 ? firstObject(true) : TDF_Label();
    if (first.IsNull() || !first.IsAttribute(TNaming_NamedShape::GetID())) {
        show(QString());
        return false;
    }
    int faces = 0;
    // Counts faces as the explorer meets them: a box gives 6 and may be split, a single face gives
    // 1 and is refused.
    for (TopExp_Explorer it(objectShape(first), TopAbs_FACE); it.More(); it.Next())
        ++faces;
    if (faces < 2) {
        show(QStringLiteral("Выделенный объект нельзя разбить на поверхности."));
        return false;
    }
    show(QStringLiteral("Имя объекта: %1. Его можно разложить на %2 поверхности(ей).")
             .arg(::objectName(first), QString::number(faces)));
    return true;
}

// The two texts take different values for %1: usable receives the object's name, unusable the
// title of its kind. driverWanted is compared as Latin-1, while the texts are decoded as UTF-8
// because they are Cyrillic.
void PreviewView2::hintCurveForSurface(const char *driverWanted, const char *usable, const char *unusable)
{
    if (m_highlighted.isEmpty()) {
        show(QStringLiteral("Нет выделенных объектов."));
        return;
    }
    const TDF_Label first = firstObject(false);
    const QString driver = driverName(first);
    if (driver.isEmpty())
        show(QString());
    else if (driver == QLatin1String(driverWanted))
        show(QString::fromUtf8(usable).arg(::objectName(first)));
    else
        show(QString::fromUtf8(unusable).arg(objectKindTitle(driver)));
}

void PreviewView2::hintSurfaceBezier()
{
    hintCurveForSurface("Bezier", "Имя объекта: %1. Можно использовать эту кривую для построения поверхности Безье.",
                        "Тип объекта: %1. Данный объект не является кривой Безье, поэтому поверхность Безье по "
                        "нему не строим.");
}

void PreviewView2::hintSurfaceSpline()
{
    // Keep %1 in both texts, behind the word for a name in the first and for a kind in the second,
    // to match what hintCurveForSurface puts there.
    hintCurveForSurface("Spline", "Имя объекта: %1. Можно использовать этот сплайн для построения по нему поверхности.",
                        "Тип объекта: %1. Данный объект не является сплайном, поэтому поверхность по нему не "
                        "строим.");
}

// Neither kind nor shape is checked, which is why the text speaks of trying: whatever is lit gets
// the same hint.
void PreviewView2::hintBooleanOperand()
{
    if (m_highlighted.isEmpty())
        show(QStringLiteral("Наведите курсор мыши на объект, с которым нужно провести булеву операцию."));
    else
        show(QStringLiteral("Имя объекта: %1. Можно попробовать провести с ним булеву операцию.")
                 .arg(::objectName(firstObject(false))));
}

// Requires exactly one lit object, so a group lit as a whole gives a blank hint and false.
bool PreviewView2::hintObjectChoice()
{
    if (m_highlighted.size() != 1) {
        show(QString());
        return false;
    }
    show(QStringLiteral("Имя объекта: %1. Можно выбрать его одним щелчком мыши или ввести имя в анализатор команд.")
             .arg(::objectName(firstObject(true))));
    return true;
}

// Accepts a wall of the room group or a wall that has no owner entry. A wall owned by some other
// group ends at the last message with false, because the second branch is reached only when
// reading the owner failed.
bool PreviewView2::hintWall()
{
    if (!m_highlighted.isEmpty()) {
        const TDF_Label first = firstObject(false);
        int owner = 0;
        // Entry 3/0 of an object holds the tag of its owning group, which leads from the lit wall
        // to the group whose mark is then checked.
        if (!first.IsNull() && integerAt(first, {3, 0}, &owner)) {
            const TDF_Label group = rootChild(owner, false);
            QString room;
            if (!group.IsNull() && textAt(group, {4, 20}, &room) && room == QLatin1String("myRoom")) {
                static const char *const Walls[4] = {
                    "Передняя стена, нажмите левую клавишу мыши для активации.",
                    "Задняя стена, нажмите левую клавишу мыши для активации.",
                    "Левая стена, нажмите левую клавишу мыши для активации.",
                    "Правая стена, нажмите левую клавишу мыши для активации."};
                for (int i = 0; i < 4; ++i) {
                    int wall = 0;
                    // The room stores the tags of its walls in entries 5 to 8 under 4/20, in the
                    // order of the texts. If entry 7 holds the lit object's tag, i is 2 and the
                    // third text is shown. Reordering either side would name the wrong wall.
                    if (integerAt(group, {4, 20, 5 + i}, &wall) && wall == first.Tag()) {
                        show(QString::fromUtf8(Walls[i]));
                        return true;
                    }
                }
            }
        } else if (!first.IsNull() && driverName(first) == QLatin1String("Wall")) {
            show(QStringLiteral("Нажмите левую клавишу мыши для активации."));
            return true;
        }
    }
    show(QStringLiteral("Нет подходящих элементов для выбора."));
    return false;
}

bool PreviewView2::hintPrototypeGroup()
{
    if (m_highlighted.isEmpty()) {
        show(QString());
        return false;
    }
    const TDF_Label first = firstObject(false);
    if (isTopLevelObject(first)) {
        show(QStringLiteral("Имя объекта: %1. Объект не входит ни в какие группы.").arg(::objectName(first)));
        return false;
    }
    const TDF_Label group = topLevelObjectLabel(first);
    // The test is made on the outermost group, not on the lit member, and a true result is given
    // just for a group that isPrototypeObject accepts.
    if (isPrototypeObject(group)) {
        show(QStringLiteral("Группа: %1. Можно выбрать").arg(::objectName(group)));
        return true;
    }
    show(QStringLiteral("Группа: %1. Не является параметрическим объектом").arg(::objectName(group)));
    return false;
}

void PreviewView2::hintFilletSegment()
{
    // A line inside a group is refused as the click refuses it.
    const TDF_Label first = firstObject(false);
    // The group text again begins without a space, so a grouped line is refused without its name,
    // while the other two texts follow the name.
    hintSingleOfKinds(m_highlighted, first, !isTopLevelObject(first), {QStringLiteral("Line")},
                      " Можно выбрать для скругления.", " Его невозможно скруглить, т.к. он не является линией.",
                      "Объект невозможно скруглить, т.к. объект включен в группу.");
}

void PreviewView2::hintEditableContour()
{
    if (m_highlighted.isEmpty()) {
        show(QString());
        return;
    }
    // A lit member is replaced by its outermost group, so the name and the verdict describe the
    // object that would be edited.
    const TDF_Label object = outermost(firstObject(false));
    QString message = nameText(object);
    const QString driver = driverName(object);
    QString info;
    // The group with "GeomInfo" at 4/3 must be tested before the plain group, which would
    // otherwise catch it. An object without a driver name gets its name and no verdict.
    if (driver == QLatin1String("Path"))
        message += QStringLiteral(" Тип объекта - контур. Его можно отредактировать.");
    else if (driver == QLatin1String("Group") && textAt(object, {4, 3}, &info) && info == QLatin1String("GeomInfo"))
        message += QStringLiteral(" Тип объекта - группа с описанием контура. Его можно отредактировать.");
    else if (driver == QLatin1String("Group"))
        message += QStringLiteral(" Тип объекта - группа без описания контура. Невозможно отредактировать.");
    else if (!driver.isEmpty())
        message += QStringLiteral(" Объект не содержит информации для редактирования контура.");
    show(message);
}

// The free text is used as it is, while usable must contain %1 for the point's name. If something
// other than a point is lit, neither is added and the coordinates stand alone.
void PreviewView2::hintPointOf(double x, double y, double z, const char *free, const char *usable)
{
    // Six significant digits are kept, not six decimals: 1234.567 becomes 1234.57, and 1234567
    // becomes 1.23457e+06.
    QString message = QStringLiteral("X = %1   Y = %2   Z = %3")
                          .arg(QString::number(x, 'g', 6), QString::number(y, 'g', 6), QString::number(z, 'g', 6));
    if (m_highlighted.isEmpty()) {
        message += QString::fromUtf8(free);
    } else {
        const TDF_Label first = firstObject(false);
        if (driverName(first) == QLatin1String("Point"))
            message += QString::fromUtf8(usable).arg(::objectName(first));
    }
    show(message);
}

void PreviewView2::hintSplinePoint(double x, double y, double z)
{
    // Both texts start with a space because they are attached directly to the Z value.
    hintPointOf(x, y, z, " Щелкните для создания новой точки сплайна.",
                " Имя объекта: %1. Можно использовать эту точку для построения сплайна.");
}

void PreviewView2::hintBezierPoint(double x, double y, double z)
{
    hintPointOf(x, y, z, " Щелкните для создания новой точки построения кривой Безье.",
                " Имя объекта: %1. Можно использовать эту точку для построения кривой Безье.");
}

void PreviewView2::hintPoint(double x, double y, double z)
{
    hintPointOf(x, y, z, " Щелкните для создания новой точки.",
                " Имя объекта: %1. Можно использовать эту точку для построения.");
}

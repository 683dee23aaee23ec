// The object operations of the command facade: each one supplies the active document's
// root label, a free object name, the object index and the fixed colours of text commands
// to one builder, marks the document window modified and writes the builder's log line to
// the command history. Solids and surfaces of text commands take the standard appearance
// (material colour 190, 190, 190, material 0, no texture, scales and repeats 1, black
// edges), which the registered builders apply; curves are black.

#include "editor/core/macroanalizer.h"

#include "editor/core/builderregistry.h"

#include <QIcon>
#include <QMessageBox>

int MacroAnalizer::build(const char *builder, const char *command, const char *base, BuilderCall &call,
                         bool withIndex)
{
    if (!hasActiveDocument())
        return 0;
    call.root = rootLabel();
    if (withIndex)
        call.indexTags = objectTags();
    if (base)
        call.name = findFreeName(QString::fromUtf8(base));
    const QString log = builders::runBuilder(QLatin1String(builder), call);
    markModified();
    history(QString::fromUtf8(command), log);
    return call.tag;
}

int MacroAnalizer::buildCurve(const char *builder, const char *command, const char *base,
                              const QVector<double> &numbers, const QString &text)
{
    BuilderCall call;
    call.numbers = numbers;
    call.text = text;
    return build(builder, command, base, call);
}

void MacroAnalizer::buildFromNames(const char *builder, const char *command, const char *base, const QString &names,
                                   const QString &second, const QVector<double> &numbers)
{
    BuilderCall call;
    call.text = names;
    call.text2 = second;
    call.numbers = numbers;
    build(builder, command, base, call, true);
}

int MacroAnalizer::point(const double &x, const double &y, const double &z)
{
    return buildCurve("PointCommand::createPoint", "точка", "Точка", {x, y, z});
}

void MacroAnalizer::line(const double &x1, const double &y1, const double &z1, const double &x2,
                         const double &y2, const double &z2)
{
    buildCurve("LineCommand::createLine", "линия", "Линия", {x1, y1, z1, x2, y2, z2});
}

void MacroAnalizer::arc(const QVector<double> &points)
{
    buildCurve("ArcCommand::createArcThreePoints", "дуга", "Дуга", points);
}

void MacroAnalizer::arcCentre(const QVector<double> &points)
{
    buildCurve("ArcCommand::createArcCentre", "дуга2", "Дуга", points);
}

int MacroAnalizer::circle(const QString &plane, const double &x, const double &y, const double &z,
                          const double &diameter)
{
    return buildCurve("CircleCommand::createCirclePlane", "окружность", "Окрпоплоск", {x, y, z, diameter}, plane);
}

int MacroAnalizer::circleAxis(const QVector<double> &values)
{
    return buildCurve("CircleCommand::createCircleAxis", "окружность2", "Окрповект", values);
}

int MacroAnalizer::circleThreePoints(const QVector<double> &points)
{
    return buildCurve("CircleCommand::createCircleThreePoints", "окружность3", "Окрпотремточк", points);
}

int MacroAnalizer::rectangle(const QVector<double> &corners)
{
    return buildCurve("RectangleCommand::createRectangle", "прямоугольник3", "Прямоугольник", corners);
}

void MacroAnalizer::box(const QVector<double> &corners)
{
    buildCurve("BoxCommand::createBox", "бокс", "Бокс", corners);
}

void MacroAnalizer::cylinder(const QVector<double> &values)
{
    buildCurve("CylinderCommand::createCylinder", "цилиндр", "Цилиндр", values);
}

void MacroAnalizer::cone(const QVector<double> &values)
{
    buildCurve("ConeCommand::createCone", "конус", "Конус", values);
}

void MacroAnalizer::sphere(const QVector<double> &values)
{
    buildCurve("SphereCommand::createSphere", "сфера", "Сфера", values);
}

void MacroAnalizer::torus(const QVector<double> &values)
{
    buildCurve("TorusCommand::createTorus", "тор", "Тор", values);
}

void MacroAnalizer::dimension(const QVector<double> &points)
{
    buildCurve("DimensionCommand::createLinearFromCommand", "размер", "Размер", points);
}

void MacroAnalizer::fillet2d(const QString &line1, const QString &line2, const double &radius)
{
    buildFromNames("Fillet2dCommand::createFillet2d", "скруглить2", "Дуга", line1, line2, {radius});
}

void MacroAnalizer::spline(const QString &names)
{
    buildFromNames("SplineCommand::createSplinePoints", "сплайн", "Сплайн", names);
}

void MacroAnalizer::bezier(const QString &names)
{
    buildFromNames("BezierCommand::createBezierPoints", "безье", "Кривая_Безье", names);
}

void MacroAnalizer::path(const QString &names)
{
    buildFromNames("PathCommand::createPath", "контур", "Контур", names);
}

void MacroAnalizer::polygon(const QString &names)
{
    buildFromNames("PathCommand::createPolygon", "полигон", "Контур_по_точкам", names);
}

void MacroAnalizer::face(const QString &name)
{
    buildFromNames("FaceCommand::createFace", "покрытие", "Поверхность_по_контуру", name);
}

void MacroAnalizer::faceFromPoints(const QString &names)
{
    buildFromNames("FaceCommand::createFacePoints", "покрытиепоточ", "Поверхность_по_точкам", names);
}

void MacroAnalizer::faceFromSplines(const QString &names, const uchar &style)
{
    BuilderCall call;
    call.text = names;
    call.style = style;
    build("FaceCommand::createFaceSplines", "покрытиепоспл", "Поверхность_по_сплайнам", call, true);
}

void MacroAnalizer::faceFromBeziers(const QString &names, const uchar &style)
{
    BuilderCall call;
    call.text = names;
    call.style = style;
    build("FaceCommand::createFaceBeziers", "покрытиебезье", "Поверхность_Безье", call, true);
}

void MacroAnalizer::pipe(const QString &pathName, const QString &profile)
{
    buildFromNames("PipeCommand::createPipe", "труба", "Труба", pathName, profile);
}

void MacroAnalizer::fillet(const QString &name, const double &radius)
{
    buildFromNames("FilletCommand::createFillet", "скруглить", "Скругление", name, QString(), {radius});
}

void MacroAnalizer::chamfer(const QString &name, const double &depth)
{
    buildFromNames("ChamferCommand::createChamfer", "срез", "Срез", name, QString(), {depth});
}

void MacroAnalizer::hollowed(const QString &name, const double &thickness)
{
    buildFromNames("HollowedCommand::createHollowed", "впадина", "Впадина", name, QString(), {thickness});
}

void MacroAnalizer::prism(const QString &name, const double &dx, const double &dy, const double &dz)
{
    buildFromNames("PrismCommand::createPrism", "призма", "Призма", name, QString(), {dx, dy, dz});
}

void MacroAnalizer::group(const QString &names)
{
    buildFromNames("GroupCommand::createGroup", "группа", "Группа", names);
}

void MacroAnalizer::sew(const QString &names)
{
    buildFromNames("SewingCommand::sewFaces", "сшить", "Поверхность", names);
}

void MacroAnalizer::block(const QString &names)
{
    buildFromNames("BlockCommand::createBlock", "блок", "Блок", names);
}

void MacroAnalizer::booleanOperation(int operation, const char *command, const char *question,
                                     const QString &first, const QString &second)
{
    BuilderCall call;
    call.text = first;
    call.text2 = second;
    call.operation = operation;
    build("BooleanCommand::apply", command, nullptr, call, true);
    if (!call.done)
        return;
    if (QMessageBox::question(nullptr, QStringLiteral("Запрос на удаление"),
                              QString::fromUtf8(question) + second + QStringLiteral("?"),
                              QMessageBox::No | QMessageBox::Yes)
        == QMessageBox::Yes)
        erase(second);
}

void MacroAnalizer::fuse(const QString &first, const QString &second)
{
    booleanOperation(1, "объединить", "Удалить исходное тело объединения с именем ", first, second);
}

void MacroAnalizer::cut(const QString &first, const QString &second)
{
    booleanOperation(2, "вычесть", "Удалить исходное тело вычитания с именем ", first, second);
}

void MacroAnalizer::common(const QString &first, const QString &second)
{
    booleanOperation(3, "пересечение", "Удалить исходное тело пересечения с именем ", first, second);
}

void MacroAnalizer::section(const QString &first, const QString &second)
{
    buildFromNames("BooleanCommand::createSection", "секция", "Секция", first, second);
}

void MacroAnalizer::erase(const QString &names)
{
    BuilderCall call;
    call.text = names;
    build("EraseCommand::eraseObjects", "удалить", nullptr, call);
}

void MacroAnalizer::transform(const char *builder, const char *command, const QString &names,
                              const QVector<double> &numbers, const bool &copy)
{
    BuilderCall call;
    call.text = names;
    call.numbers = numbers;
    call.copy = copy;
    build(builder, command, nullptr, call, true);
}

void MacroAnalizer::scale(const QString &names, const double &x, const double &y, const double &z,
                          const double &factor, const bool &copy)
{
    BuilderCall call;
    call.text = names;
    call.numbers = {x, y, z, factor};
    call.copy = copy;
    build("ObjectTransformer::scaleDocumentObjects", "Масштаб", nullptr, call);
}

void MacroAnalizer::moveVector(const QString &names, const double &dx, const double &dy, const double &dz,
                               const bool &copy)
{
    transform("ObjectTransformer::moveVector", "сдвиг", names, {dx, dy, dz}, copy);
}

void MacroAnalizer::moveTwoPoints(const QString &names, const QVector<double> &points, const bool &copy)
{
    transform("ObjectTransformer::moveTwoPoints", "сдвиг", names, points, copy);
}

void MacroAnalizer::rotateAroundCentre(const QString &names, const double &dx, const double &dy,
                                       const double &dz, const double &angle, const bool &copy)
{
    transform("ObjectTransformer::rotateObjects", "Поворот", names, {dx, dy, dz, angle}, copy);
}

void MacroAnalizer::rotate(const QString &names, const double &x1, const double &y1, const double &z1,
                           const double &x2, const double &y2, const double &z2, const double &angle,
                           const bool &copy)
{
    transform("ObjectTransformer::rotateAxis", "Поворот", names, {x1, y1, z1, x2, y2, z2, angle}, copy);
}

void MacroAnalizer::mirrorPoint(const QString &names, const double &x, const double &y, const double &z,
                                const bool &copy)
{
    transform("ObjectTransformer::mirrorPoint", "Симметрия", names, {x, y, z}, copy);
}

void MacroAnalizer::mirrorPlane(const QString &names, const QVector<double> &axis, const bool &copy)
{
    transform("ObjectTransformer::mirrorPlane", "Симметрия", names, axis, copy);
}

QVector<int> MacroAnalizer::pathFromLast(const bool &quiet)
{
    if (!hasActiveDocument())
        return {};
    BuilderCall call;
    call.root = rootLabel();
    call.indexTags = objectTags();
    if (!quiet)
        openCommand();
    call.name = findFreeName(QStringLiteral("Контур"));
    const QString log = builders::runBuilder(QStringLiteral("PathCommand::createPathFromLast"), call);
    if (!quiet)
        commitCommand();
    markModified();
    history(QStringLiteral("контурпопосл"), log);
    if (!quiet) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Контур по последним"), log, QMessageBox::Ok);
        box.setWindowIcon(QIcon(QStringLiteral(":/Tools/Resurs/tools/build_wire.png")));
        box.exec();
    }
    return call.indexTags;
}

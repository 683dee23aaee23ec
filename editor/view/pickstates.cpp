/*
 * Builds a constant table of step descriptions by chaining setters, then answers lookups into it
 * by state number. A setter stores member pointers, texts or flags in the row and returns that
 * same row; the broader ones also pick the click and hover handlers and what the console takes.
 * Since a later setter overwrites what an earlier one stored, the broad setter comes first in a
 * chain and the exceptions follow it. The table and its index are built on the first lookup and
 * shared by all views afterwards. The tool tip text is read from the same rows.
 */
#include "editor/view/pickstates.h"

#include "editor/view/interactivebuilder.h"
#include "editor/view/previewview2.h"

#include <array>

using Step = myBrelvikView::PickStep;

// Sets both handlers at once. With the second argument left out, h is null and clears any hover
// stored before, so this call, or a setter that goes through it, has to come before hovers().
Step &Step::handles(Click c, Hover h)
{
    click = c;
    hover = h;
    return *this;
}

// Replaces the hover handler alone and keeps the click. The InsertionPoint row uses it after
// point(): the click still completes a point, while hoverInsertion takes the place of
// hoverPointStep.
Step &Step::hovers(Hover h)
{
    hover = h;
    return *this;
}

// Shares its click handler with choosesSingle(); only the hover handler differs. Handlers receive
// the row as an argument, so one handler can serve many states with a different choose in each.
Step &Step::choosesGroup(Choose c)
{
    choose = c;
    return handles(&myBrelvikView::clickChoosesObject, &myBrelvikView::hoverGroupObject);
}

Step &Step::choosesSingle(Choose c)
{
    choose = c;
    return handles(&myBrelvikView::clickChoosesObject, &myBrelvikView::hoverSingleObject);
}

// The overload is picked by the return type of the method passed: void lands here, bool in the one
// below. Changing that return type in PreviewView2 moves the row to the other field without any
// edit to the table.
Step &Step::hints(Hint h)
{
    hint = h;
    return *this;
}

// Fills a field separate from the void hint, so calling both overloads on one row would leave both
// set.
Step &Step::hints(UsableHint h)
{
    usableHint = h;
    return *this;
}

// Keeps the pointers and copies no text, so the strings must outlive the table; the literals in
// the rows do. Pass both texts together, because stateToolTip() tests only the first before using
// either.
Step &Step::tip(const char *whenUsable, const char *otherwise)
{
    clickTip = whenUsable;
    hoverTip = otherwise;
    return *this;
}

// Leaves takes as it was, which is Names for a fresh row, because the curve is picked by name.
Step &Step::curve(PickCurve pick)
{
    pickCurve = pick;
    return handles(&myBrelvikView::clickPicksCurve, &myBrelvikView::hoverSingleObject);
}

// Both arguments may be null, with different results: a null shows leaves the step without a
// preview, while a null completes falls back to completePoint. So point() with no arguments still
// has a completion, and point(&B::showLineFromGivenPoint) changes only the preview.
Step &Step::point(AtPoint shows, AtPoint completes)
{
    preview = shows;
    complete = completes ? completes : &InteractiveBuilder::completePoint;
    return handles(&myBrelvikView::clickCompletesPoint, &myBrelvikView::hoverPointStep).taking(StepTakes::Point);
}

// Order matters here: point() sets takes to Point, and the following taking() turns it into
// Diameter. Swapped, the row would end up taking a point.
Step &Step::diameterPoint(AtPoint shows, AtPoint completes)
{
    return point(shows, completes).taking(StepTakes::Diameter).withoutCoordinates();
}

Step &Step::withoutCoordinates()
{
    coordinates = false;
    return *this;
}

Step &Step::marking(int which)
{
    marks = which;
    return *this;
}

// Stores the click's action in addPoint and leaves complete null, unlike point(). It does not
// touch takes either, so these rows stay at Names. Without shows, as in the ControlPoint row,
// there is no preview.
Step &Step::curvePoint(AddPoint adds, PointHint hint, AtPoint shows)
{
    addPoint = adds;
    pointHint = hint;
    preview = shows;
    return handles(&myBrelvikView::clickAddsCurvePoint, &myBrelvikView::hoverCurvePoint);
}

// Diameter is only the starting value for takes. The RectangleCorner row ends with
// taking(StepTakes::Point) because its ray gives a corner.
Step &Step::ray(AlongRay shows, AlongRay completes)
{
    rayPreview = shows;
    rayComplete = completes;
    return handles(&myBrelvikView::clickCompletesRay, &myBrelvikView::hoverRay).taking(StepTakes::Diameter);
}

// For steps whose click sends the vector itself; completeValue stays null. The second argument's
// type selects the overload, so a bare nullptr there would be ambiguous and would not compile.
Step &Step::vector(Towards shows, const char *missingText)
{
    vectorPreview = shows;
    missing = missingText;
    return handles(&myBrelvikView::clickCompletesVector, &myBrelvikView::hoverVector).taking(StepTakes::Point);
}

// For steps whose click sends a value worked out by the preview; missing stays null. RotationAngle
// adds taking(StepTakes::Number) afterwards, since Point is set here.
Step &Step::vector(Towards shows, Complete completes)
{
    vectorPreview = shows;
    completeValue = completes;
    return handles(&myBrelvikView::clickCompletesValue, &myBrelvikView::hoverVector).taking(StepTakes::Point);
}

// Call it last in a chain: point(), ray(), vector() and diameterPoint() each set takes themselves
// and would undo an earlier call. A change here must be matched in the core's stepTakes.
Step &Step::taking(StepTakes t)
{
    takes = t;
    return *this;
}

// Returns the row of a state, or null when the number is out of range or has no row, so callers
// must check. A row without handlers, such as Export, is still returned. Each chain yields a
// reference to a temporary, which is copied into the array before it is destroyed. The returned
// pointer stays valid for the rest of the program, as the rows are static.
const Step *myBrelvikView::pickStep(int state)
{
    using V = myBrelvikView;
    using C = PreviewView2;
    using B = InteractiveBuilder;
    // One row per state, in the order of their numbers.
    static const Step Steps[] = {
        Step(Pick::Rest).handles(&V::clickAtRest, &V::hoverAtRest),
        Step(Pick::Zoom).handles(&V::clickEndsNavigation),
        Step(Pick::WindowZoom).handles(&V::clickZoomsWindow),
        Step(Pick::Pan).handles(&V::clickEndsNavigation),
        Step(Pick::Rotation).handles(&V::clickEndsNavigation),
        Step(Pick::PlaceMove).handles(&V::clickPlaces),
        Step(Pick::PlaceCopy).handles(&V::clickPlaces),
        Step(Pick::SewingFace).choosesGroup(&C::chooseSewingFace).hints(&C::hintSewingFace),
        Step(Pick::Point).point(),
        // The finished segment leaves its word pending; the next one starts at the click.
        Step(Pick::LineEnd).point(&B::showLineFromGivenPoint, &B::completeLineEnd),
        Step(Pick::CircleDiameter).ray(&B::showCircleDiameter, &B::completeDiameter),
        Step(Pick::AxisCircleDiameter).ray(&B::showCircleAxisDiameter, &B::completeAxisDiameter),
        // The first and second points of arcs and circles stay marked.
        Step(Pick::FirstMarkedPoint).point().marking(1),
        Step(Pick::SecondMarkedPoint).point().marking(2),
        Step(Pick::CircleThirdPoint).point(&B::showCircleThreePoints),
        Step(Pick::ArcThirdPoint).point(&B::showArcThreePoints),
        Step(Pick::RectangleCorner).ray(&B::showRectangle, &B::completeRectangle).taking(StepTakes::Point),
        // Whatever the pending command registered as its preview.
        Step(Pick::PreviewedPoint).point(&B::showCommandPreview),
        Step(Pick::CylinderDiameter).ray(&B::showCylinderDiameter, &B::completeDiameter),
        Step(Pick::SphereDiameter).diameterPoint(&B::showSphereDiameter, &B::completeSphereDiameter),
        Step(Pick::AxisEnd).point(&B::showLineFromGivenPoint),
        Step(Pick::TorusDiameter).diameterPoint(&B::showTorusDiameter, &B::completeTorusDiameter),
        Step(Pick::ConeSecondDiameter).ray(&B::showConeSecondDiameter, &B::completeSecondConeDiameter),
        Step(Pick::ContourPart).choosesGroup(&C::chooseContourPart).hints(&C::hintContourPart),
        Step(Pick::CoverContour).choosesGroup(&C::chooseCoverContour).hints(&C::hintCoverContour),
        Step(Pick::PrismProfile).choosesGroup(&C::choosePrismProfile).hints(&C::hintPrismProfile),
        Step(Pick::PrismVector).vector(&B::showPrism, "Не могу определить вектор призмы."),
        Step(Pick::NamedObject)
            .choosesGroup(&C::chooseNamedObject)
            .hints(&C::hintNamedObject)
            .tip("Нажмите левую клавишу мыши чтобы выбрать объект.", "Наведите курсор на объект, чтобы его выбрать."),
        Step(Pick::GroupToEdit).choosesGroup(&C::editGroupAt).hints(&C::hintGroupChoice),
        Step(Pick::GroupToBreak).choosesGroup(&C::disbandGroupAt).hints(&C::hintGroupChoice),
        Step(Pick::GroupToExtend).choosesGroup(&C::addToGroupAt).hints(&C::hintGroupChoice),
        Step(Pick::GroupMember)
            .choosesSingle(&C::extractFromGroupAt)
            .hints(&C::hintGroupMember)
            .tip("Щелкните на объекте левой кнопкой мыши чтобы извлечь его из группы. Для завершения нажмите Enter "
                 "или Esc на клавиатуре.",
                 "Наведите курсор мыши на объект, который нужно извлечь из группы. Для завершения нажмите Enter или "
                 "Esc на клавиатуре."),
        Step(Pick::FaceSplit)
            .choosesSingle(&C::splitIntoFacesAt)
            .hints(&C::hintFaceSplit)
            .tip("Щелкните на объекте левой кнопкой мыши чтобы разбить его на поверхности. Для отмены нажмите "
                 "Enter или Esc на клавиатуре.",
                 "Наведите курсор мыши на объект, который нужно разбить на поверхности. Для отмены нажмите Enter "
                 "или Esc на клавиатуре."),
        Step(Pick::SurfaceBezier).curve(&B::pickBezier).hints(&C::hintSurfaceBezier),
        Step(Pick::BooleanOperand).choosesSingle(&C::chooseBooleanOperand).hints(&C::hintBooleanOperand),
        // The named object's hint says what it is; it shows no tool tip.
        Step(Pick::ObjectChoice).choosesSingle(&C::chooseObjectByName).hints(&C::hintObjectChoice),
        Step(Pick::MoveVector).vector(&B::showMoveVector, &B::completeMove),
        Step(Pick::InsertionPoint).point().hovers(&V::hoverInsertion),
        Step(Pick::AngleSide).point(&B::showMeasuredAngle).withoutCoordinates(),
        Step(Pick::SplinePoint).curvePoint(&B::addCurvePoint, &C::hintSplinePoint, &B::showSplinePreview),
        Step(Pick::Wall)
            .handles(&V::clickActivatesWall, &V::hoverSingleObject)
            .hints(&C::hintWall)
            .tip("Нажмите левую клавишу мыши чтобы сделать стену активной.",
                 "Наведите курсор на стену, которую Вы хотите активировать."),
        Step(Pick::PrototypeToEdit)
            .choosesGroup(&C::ConvertClickToProtoEdit)
            .hints(&C::hintPrototypeGroup)
            .tip("Щелкните на объекте левой кнопкой мыши чтобы его отредактировать.",
                 "Наведите курсор мыши на объект, который нужно отредактировать."),
        Step(Pick::PrototypeGroup)
            .choosesGroup(&C::choosePrototypeGroup)
            .hints(&C::hintPrototypeGroup)
            .tip("Щелкните на объекте левой кнопкой мыши чтобы его выбрать.", "Наведите курсор мыши на объект."),
        Step(Pick::MirrorPoint).vector(&B::showPointMirror, "Не могу определить точку симметрии."),
        Step(Pick::MirrorAxisEnd).vector(&B::showPlaneMirror, "Не могу определить вектор симметрии."),
        Step(Pick::FilletSegment).choosesGroup(&C::chooseFilletSegment).hints(&C::hintFilletSegment),
        Step(Pick::RotationAngle).vector(&B::showRotation, &B::completeRotation).taking(StepTakes::Number),
        Step(Pick::Export), // a capture: nothing
        Step(Pick::MaterialFill)
            .choosesSingle(&C::fillWithMaterialAt)
            .hints(&C::hintObjectChoice)
            .tip("Щелкните на объекте левой кнопкой мыши чтобы залить его материалом. Для прекращения заливки "
                 "нажмите Enter или Esc на клавиатуре.",
                 "Наведите курсор мыши на объект, который нужно залить материалом. Для прекращения заливки нажмите "
                 "Enter или Esc на клавиатуре."),
        Step(Pick::ArcCentreEnd).point(&B::showArcCentre),
        Step(Pick::EditableContour).choosesGroup(&C::chooseEditableContour).hints(&C::hintEditableContour),
        // Pressing and dragging a marker are the mouse events' own.
        Step(Pick::ContourMarker).handles(nullptr, &V::hoverMarker),
        Step(Pick::SurfaceSpline).curve(&B::pickSpline).hints(&C::hintSurfaceSpline),
        Step(Pick::BezierPoint).curvePoint(&B::addCurvePoint, &C::hintBezierPoint, &B::showBezierPreview),
        Step(Pick::ControlPoint).curvePoint(&B::addControlPoint, &C::hintPoint),
    };
    // Files each row under its own state, not its position, so a row out of order is still found.
    // Slots start null, a state outside the range is skipped, and of two rows for one state the
    // later wins. It must stay below Steps, whose elements it points to.
    static const auto byState = [] {
        std::array<const Step *, PickStateCount> index{};
        for (const Step &step : Steps)
            if (step.state >= 0 && step.state < PickStateCount)
                index[step.state] = &step;
        return index;
    }();
    return state >= 0 && state < PickStateCount ? byState[state] : nullptr;
}

// Gives an empty string when the state has no row or the row has no clickTip. Otherwise usable
// selects the text and its icon: for Wall, true gives the text about pressing the button and false
// the one about moving the pointer to a wall.
QString myBrelvikView::stateToolTip(int state, bool usable)
{
    const Step *step = pickStep(state);
    if (!step || !step->clickTip)
        return QString();
    // The image tag makes the result rich text, so markup characters in a tip would be read as
    // markup. The tips are decoded as UTF-8, so the source must be compiled with its literals in
    // that encoding.
    return usable ? QStringLiteral("<img align=\"left\" src=\":/Brelvik/icons/Resurs/mouse-left-small.png\">")
                        + QString::fromUtf8(step->clickTip)
                  : QStringLiteral("<img align=\"left\" src=\":/Brelvik/icons/Resurs/mouse-move-small.png\">")
                        + QString::fromUtf8(step->hoverTip);
}

/*
 * Edits a room's sizes, hanging level, materials, wall thickness, enabled walls and corner joints
 * beside a live plan preview. The constructor fills the widgets from the caller's variables, which
 * stay untouched until accept() writes the results back through the same pointers. In between, the
 * widgets hold the working values, and currentFlags() and currentNumbers() turn them into the
 * stored layout for both the preview and accept(). Changes that alter the plan update the wall
 * lengths shown on the check boxes and call redrawRoom(). That method paints into the preview's
 * pixmap, which the preview creates on resize and copies to the screen in its paint event.
 */
#include "editor/interior/roomdialog.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/interior/wallcommand.h"
#include "tablekit/numberfields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

previewWidget::previewWidget(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Sunken);
}

// Copies the finished pixmap only; the plan itself is drawn by RoomDialog::redrawRoom(). The
// pixmap is null until the first resize event, so before that just the frame appears. The offset
// of 1 keeps the picture inside the frame line.
void previewWidget::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (pixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(1, 1, pixmap);
}

// Replaces the pixmap instead of scaling it, so the old drawing is lost and the new pixmap has
// undefined content until a listener of previewResized() fills it. The size is the widget less one
// pixel per side, and at least 1 x 1, because a pixmap with a zero side would be null and
// redrawRoom() would skip it.
void previewWidget::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    pixmap = QPixmap(qMax(1, width() - 2), qMax(1, height() - 2));
    emit previewResized();
}

namespace {

// The hanging level of the furniture, a height within the room.
const brv::NumberRange kLevels = brv::NumberRange::whole(0, MacroAnalizer::MaxRoomSize).orEmpty();

// A size in millimetres, named in a refusal by its caption.
QSpinBox *spinBox(const char *name, const QString &field, int low, int high, int step, QWidget *parent)
{
    auto *box = new brv::WholeNumberBox(field, low, high, parent);
    box->setObjectName(QLatin1String(name));
    box->setSingleStep(step);
    return box;
}

// Sets the object name and hands the same pointer back with its own type, so that widgets and
// layouts can be created and named in one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Start of a corner's three entries in the room numbers: joint type, cut along X, cut along Y. The
// stored order runs round the plan as A, B, D, C, while the enum runs A, B, C, D, hence 12 before
// 9. Corner D, for example, uses entries 9, 10 and 11.
int RoomDialog::numberIndex(Corner corner)
{
    static const int first[4] = {3, 6, 12, 9};
    return first[corner];
}

// The six pointers must stay valid until the dialog closes, because accept() writes through them.
// The flags need at least 6 bits, as bits 2 to 5 are read without a size check; the numbers may be
// shorter than 16.
RoomDialog::RoomDialog(QWidget *parent, int *width, int *height, int *depth, int *level, QBitArray *flags,
                       QVector<int> *numbers)
    : QDialog(parent), m_width(width), m_height(height), m_depth(depth), m_level(level), m_flags(flags),
      m_numbers(numbers)
{
    // The dialog deletes itself on closing, so it has to be created with new, and results have to
    // be taken from the caller's variables rather than from the dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("RoomDialog"));
    setWindowTitle(QStringLiteral("Стены, пол, потолок"));
    setWindowIcon(QIcon(QStringLiteral(":/Didid/Resurs/Didid/Room.png")));
    resize(650, 600);
    // A short or empty vector is read as 16 zeros, which keeps the fixed indices below in range.
    // The caller's vector is not resized here; accept() does that if it has something to store.
    const QVector<int> n = numbers->size() >= 16 ? *numbers : QVector<int>(16, 0);

    auto *vl = named(new QVBoxLayout(this), "vl");
    auto *top = named(new QHBoxLayout, "top_hl");
    auto *picture = named(new QLabel(this), "label");
    picture->setPixmap(QPixmap(QStringLiteral(":/Didid/Resurs/Didid/Room_head.png")));
    top->addWidget(picture);

    auto *measureBox = named(new QGroupBox(QStringLiteral("Размеры комнаты"), this), "measureBox");
    auto *measure = named(new QGridLayout(measureBox), "measureLayout");
    s_spin = spinBox("s_spin", QStringLiteral("Ширина, мм"), 0, MacroAnalizer::MaxRoomSize, 100, measureBox);
    h_spin = spinBox("h_spin", QStringLiteral("Высота, мм"), 0, MacroAnalizer::MaxRoomSize, 100, measureBox);
    g_spin = spinBox("g_spin", QStringLiteral("Глубина, мм"), 0, MacroAnalizer::MaxRoomSize, 100, measureBox);
    levelCombo = named(new QComboBox(measureBox), "levelCombo");
    levelCombo->setEditable(true);
    // The typed level is held to the same range that accept() uses when it reads the text back.
    brv::guardNumberEdit(levelCombo->lineEdit(), QStringLiteral("Уровень навески, мм"), kLevels);
    const char *labels[4] = {"Ширина:", "Высота:", "Глубина:", "Уровень навески:"};
    QWidget *editors[4] = {s_spin, h_spin, g_spin, levelCombo};
    for (int row = 0; row < 4; ++row) {
        measure->addWidget(new QLabel(QString::fromUtf8(labels[row]), measureBox), row + 1, 0);
        measure->addWidget(editors[row], row + 1, 2);
        measure->addWidget(new QLabel(QStringLiteral("мм"), measureBox), row + 1, 3);
    }
    top->addWidget(measureBox);
    top->addStretch();

    auto *materialBox = named(new QGroupBox(QStringLiteral("Материалы"), this), "materialBox");
    auto *materials = named(new QGridLayout(materialBox), "materialLayout");
    floor_combo = named(new QComboBox(materialBox), "floor_combo");
    ceiling_combo = named(new QComboBox(materialBox), "ceiling_combo");
    walls_combo = named(new QComboBox(materialBox), "walls_combo");
    ww_spin = spinBox("ww_spin", QStringLiteral("Толщина стен, мм"), 1, 999, 10, materialBox);
    // This thickness stands unless a stored one of at least 1 replaces it further down; a new room
    // with zeroed numbers therefore starts at 100.
    ww_spin->setValue(100);
    ww_spin->setSuffix(QStringLiteral(" мм"));
    // The "none" entry must stay at index 0 with data 0, since currentFlags() takes any higher
    // index as a chosen material. The walls list has no such entry.
    floor_combo->addItem(QStringLiteral("Нет"), 0);
    ceiling_combo->addItem(QStringLiteral("Нет"), 0);
    const char *materialLabels[4] = {"Пол:", "Потолок:", "Стены:", "Толщина стен:"};
    QWidget *materialEditors[4] = {floor_combo, ceiling_combo, walls_combo, ww_spin};
    for (int row = 0; row < 4; ++row) {
        materials->addWidget(new QLabel(QString::fromUtf8(materialLabels[row]), materialBox), row, 1);
        materials->addWidget(materialEditors[row], row, 2);
    }
    top->addWidget(materialBox);
    top->addStretch();
    vl->addLayout(top);

    auto *line = named(new QFrame(this), "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    vl->addWidget(line);

    use_back_check = named(new QCheckBox(this), "use_back_check");
    use_right_check = named(new QCheckBox(this), "use_right_check");
    use_bottom_check = named(new QCheckBox(this), "use_bottom_check");
    use_left_check = named(new QCheckBox(this), "use_left_check");
    use_left_check->setFixedWidth(75);
    use_right_check->setFixedWidth(75);

    // Values.
    s_spin->setValue(*width);
    h_spin->setValue(*height);
    g_spin->setValue(*depth);
    // The current level goes in before the parameter levels, so selecting index 0 below shows it.
    // With a level of 0 the first parameter level is shown instead, and if there is none either,
    // the field stays empty.
    if (*level > 0)
        levelCombo->addItem(QString::number(*level));
    const RoomParameter *parameters = roomParameters();
    // The parameter table may be null, which the loop condition covers. Only entries with a RoomID
    // above 200 are offered as levels.
    for (int i = 0; parameters && i < roomParameterCount(); ++i)
        if (parameters[i].RoomID > 200)
            levelCombo->addItem(QString::number(parameters[i].Par, 'g', 6));
    levelCombo->setCurrentIndex(0);
    // The material's category picks the list: 80 walls, 90 floor, 100 ceiling; others are skipped.
    // Each item carries the library key as data, and this key is what the room numbers store in
    // entries 2, 0 and 1. If the stored wall material is not in the library, the first wall
    // material stays selected.
    const QMap<int, ObjectMaterial *> library = libraryMaterials();
    for (auto it = library.constBegin(); it != library.constEnd(); ++it) {
        QComboBox *target = nullptr;
        int wanted = -1;
        switch (it.value()->category) {
        case 80: target = walls_combo; wanted = n[2]; break;
        case 90: target = floor_combo; wanted = n[0]; break;
        case 100: target = ceiling_combo; wanted = n[1]; break;
        default: break;
        }
        if (!target)
            continue;
        target->addItem(it.value()->name, it.key());
        if (it.key() == wanted)
            target->setCurrentIndex(target->count() - 1);
    }

    m_preview = named(new previewWidget(this), "preview");
    // One model serves all four joint lists. A row's position is the number stored for the joint,
    // and cornerCut() treats row 0 as a joint without a cut, so reordering these texts would
    // change the meaning of stored rooms.
    m_joints = new QStandardItemModel(this);
    for (const char *text : {"Простой", "Вырез", "Скос", "Скругление"})
        m_joints->appendRow(new QStandardItem(QString::fromUtf8(text)));
    // The joint boxes are only 75 pixels wide, so their drop-down lists get the width of the
    // longest entry plus some room.
    const int listWidth = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Скругление")) + 25;
    const char letters[4] = {'A', 'B', 'C', 'D'};
    for (int c = A; c <= D; ++c) {
        CornerWidgets &w = m_corners[c];
        const int first = numberIndex(Corner(c));
        const QByteArray suffix(1, letters[c]);
        w.joint = new QComboBox(this);
        w.joint->setObjectName(QLatin1String("joint") + QLatin1String(suffix));
        w.joint->setFixedWidth(75);
        w.joint->setModel(m_joints);
        w.joint->view()->setMinimumWidth(listWidth);
        w.joint->setCurrentIndex(n[first]);
        w.alongX = spinBox(QByteArray("alongX" + suffix).constData(),
                           QStringLiteral("Угол %1 вдоль X, мм").arg(QLatin1Char(letters[c])), 0, 100000, 100, this);
        w.alongY = spinBox(QByteArray("alongY" + suffix).constData(),
                           QStringLiteral("Угол %1 вдоль Y, мм").arg(QLatin1Char(letters[c])), 0, 100000, 100, this);
        w.alongX->setFixedWidth(75);
        w.alongY->setFixedWidth(75);
        w.alongX->setValue(n[first + 1]);
        w.alongY->setValue(n[first + 2]);
        // The joint and the X cut share one container and the Y cut has another, so that
        // WallActivated() can hide a corner with two calls. The width of 155 is two 75 pixel
        // fields and the gap of 5.
        w.rowBox = new QWidget(this);
        w.rowBox->setFixedWidth(155);
        auto *row = new QHBoxLayout(w.rowBox);
        row->setSpacing(0);
        row->setContentsMargins(0, 0, 0, 0);
        // Corners A and C lie on the left of the plan, B and D on the right. The order of the two
        // fields is mirrored so that the joint list is at the outer edge on both sides.
        const bool jointOutside = c == A || c == C;
        row->addWidget(jointOutside ? static_cast<QWidget *>(w.joint) : w.alongX);
        row->addSpacing(5);
        row->addWidget(jointOutside ? static_cast<QWidget *>(w.alongX) : w.joint);
        w.columnBox = new QWidget(this);
        w.columnBox->setFixedHeight(22);
        auto *column = new QHBoxLayout(w.columnBox);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(w.alongY);
    }

    auto wallRow = [&](const char *name, Corner before, QCheckBox *check, Corner after) {
        auto *row = named(new QHBoxLayout, name);
        row->setSpacing(0);
        row->addWidget(m_corners[before].rowBox);
        row->addStretch();
        row->addWidget(check);
        row->addStretch();
        row->addWidget(m_corners[after].rowBox);
        return row;
    };
    auto wallColumn = [&](const char *name, Corner above, QCheckBox *check, Corner below) {
        auto *column = named(new QVBoxLayout, name);
        column->addWidget(m_corners[above].columnBox);
        column->addStretch();
        column->addWidget(check);
        column->addStretch();
        column->addWidget(m_corners[below].columnBox);
        return column;
    };
    // The controls surround the preview as in the plan: A top left, B top right, C bottom left, D
    // bottom right. The top check box is use_back_check, which the code below treats as the front
    // wall, and use_bottom_check is the back wall.
    vl->addLayout(wallRow("mid_hl1", A, use_back_check, B));
    auto *middle = named(new QHBoxLayout, "mid_hl2");
    middle->addLayout(wallColumn("left_mid_vl", A, use_left_check, C));
    middle->addWidget(m_preview, 1);
    middle->addLayout(wallColumn("right_mid_vl", B, use_right_check, D));
    vl->addLayout(middle, 1);
    vl->addLayout(wallRow("bottom_hl", C, use_bottom_check, D));
    auto *buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "resultBox");
    connect(buttons, &QDialogButtonBox::accepted, this, &RoomDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RoomDialog::reject);
    vl->addWidget(buttons);

    use_back_check->setChecked(flags->testBit(2));
    use_right_check->setChecked(flags->testBit(3));
    use_bottom_check->setChecked(flags->testBit(4));
    use_left_check->setChecked(flags->testBit(5));
    if (n[15] >= 1)
        ww_spin->setValue(n[15]);

    QWidget::setTabOrder(s_spin, h_spin);
    QWidget::setTabOrder(h_spin, g_spin);
    QWidget::setTabOrder(g_spin, levelCombo);
    QWidget::setTabOrder(levelCombo, use_back_check);
    QWidget::setTabOrder(use_back_check, use_left_check);
    QWidget::setTabOrder(use_left_check, use_right_check);
    QWidget::setTabOrder(use_right_check, use_bottom_check);
    QWidget::setTabOrder(use_bottom_check, floor_combo);
    QWidget::setTabOrder(floor_combo, ceiling_combo);
    QWidget::setTabOrder(ceiling_combo, walls_combo);

    // Sets corner visibility and wall lengths once by hand, as nothing is connected yet. The first
    // drawing needs no call here: it follows from the preview's first resize event.
    WallActivated();

    for (QCheckBox *check : {use_back_check, use_right_check, use_bottom_check, use_left_check}) {
        // released() comes from user action and not from setChecked(), so code that changes a
        // check box itself must also call these two slots.
        connect(check, &QCheckBox::released, this, &RoomDialog::WallActivated);
        connect(check, &QCheckBox::released, this, &RoomDialog::redrawRoom);
    }
    auto changed = QOverload<int>::of(&QSpinBox::valueChanged);
    connect(s_spin, changed, this, &RoomDialog::ChangeFrontGabarit);
    connect(s_spin, changed, this, &RoomDialog::ChangeBackGabarit);
    connect(s_spin, changed, this, &RoomDialog::redrawRoom);
    connect(g_spin, changed, this, &RoomDialog::ChangeLeftGabarit);
    connect(g_spin, changed, this, &RoomDialog::ChangeRightGabarit);
    connect(g_spin, changed, this, &RoomDialog::redrawRoom);
    using Slot = void (RoomDialog::*)();
    // Each corner lists the X wall and the Y wall it touches, in enum order. Both lengths must be
    // refreshed for any change of the corner, because cornerCut() also looks at the cut in the
    // other direction: raising the X cut from 0 can shorten the Y wall too.
    const Slot cornerSlots[4][2] = {{&RoomDialog::ChangeFrontGabarit, &RoomDialog::ChangeLeftGabarit},
                              {&RoomDialog::ChangeFrontGabarit, &RoomDialog::ChangeRightGabarit},
                              {&RoomDialog::ChangeBackGabarit, &RoomDialog::ChangeLeftGabarit},
                              {&RoomDialog::ChangeBackGabarit, &RoomDialog::ChangeRightGabarit}};
    for (int c = A; c <= D; ++c) {
        CornerWidgets &w = m_corners[c];
        for (Slot slot : {cornerSlots[c][0], cornerSlots[c][1], &RoomDialog::redrawRoom}) {
            connect(w.joint, QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
            connect(w.alongX, changed, this, slot);
            connect(w.alongY, changed, this, slot);
        }
    }
    connect(ww_spin, changed, this, &RoomDialog::redrawRoom);
    connect(m_preview, &previewWidget::previewResized, this, &RoomDialog::redrawRoom);
}

// Shows a corner's fields only while both walls meeting there are enabled, then refreshes all four
// lengths. Hiding does not clear the fields: their values return with the wall and are still part
// of currentNumbers().
void RoomDialog::WallActivated()
{
    const bool front = use_back_check->isChecked(), back = use_bottom_check->isChecked(),
               left = use_left_check->isChecked(), right = use_right_check->isChecked();
    const bool shown[4] = {front && left, front && right, back && left, back && right};
    for (int c = A; c <= D; ++c) {
        m_corners[c].rowBox->setVisible(shown[c]);
        m_corners[c].columnBox->setVisible(shown[c]);
    }
    ChangeFrontGabarit();
    ChangeBackGabarit();
    ChangeLeftGabarit();
    ChangeRightGabarit();
}

// Length that a corner takes off a wall running along X or Y. It counts only if the joint is not
// the simple one, the cut in the other direction is above 0 and the adjoining wall is enabled.
// With a width of 3000 and cuts of 500 along X and 400 along Y at A, the front wall shows 2500;
// with 0 along Y it shows 3000.
int RoomDialog::cornerCut(Corner corner, bool alongX, const QCheckBox *otherWall) const
{
    const CornerWidgets &w = m_corners[corner];
    const QSpinBox *along = alongX ? w.alongX : w.alongY;
    const QSpinBox *other = alongX ? w.alongY : w.alongX;
    if (w.joint->currentIndex() > 0 && other->value() > 0 && otherWall->isChecked())
        return along->value();
    return 0;
}

void RoomDialog::setLength(QCheckBox *box, int length)
{
    box->setText(QString::number(length));
}

void RoomDialog::ChangeFrontGabarit()
{
    setLength(use_back_check, s_spin->value() - cornerCut(A, true, use_left_check) - cornerCut(B, true, use_right_check));
}

void RoomDialog::ChangeBackGabarit()
{
    setLength(use_bottom_check, s_spin->value() - cornerCut(C, true, use_left_check) - cornerCut(D, true, use_right_check));
}

void RoomDialog::ChangeLeftGabarit()
{
    setLength(use_left_check, g_spin->value() - cornerCut(A, false, use_back_check) - cornerCut(C, false, use_bottom_check));
}

void RoomDialog::ChangeRightGabarit()
{
    setLength(use_right_check, g_spin->value() - cornerCut(B, false, use_back_check) - cornerCut(D, false, use_bottom_check));
}

// Bit order shared with the constructor and planWalls(): 0 floor, 1 ceiling, 2 front wall, 3
// right, 4 back, 5 left. The floor and ceiling bits mean that a material other than "none" is
// selected.
QBitArray RoomDialog::currentFlags() const
{
    QBitArray flags(6);
    flags.setBit(0, floor_combo->currentIndex() > 0);
    flags.setBit(1, ceiling_combo->currentIndex() > 0);
    flags.setBit(2, use_back_check->isChecked());
    flags.setBit(3, use_right_check->isChecked());
    flags.setBit(4, use_bottom_check->isChecked());
    flags.setBit(5, use_left_check->isChecked());
    return flags;
}

// Entries 0 and 1, the floor and ceiling materials, are left at 0 here; accept() fills them
// separately. Entry 2 is the wall material, or 0 when the list is empty, 3 to 14 are the corners
// and 15 is the wall thickness.
QVector<int> RoomDialog::currentNumbers() const
{
    QVector<int> numbers(16, 0);
    numbers[2] = walls_combo->count() ? walls_combo->currentData().toInt() : 0;
    for (int c = A; c <= D; ++c) {
        const int first = numberIndex(Corner(c));
        numbers[first] = m_corners[c].joint->currentIndex();
        numbers[first + 1] = m_corners[c].alongX->value();
        numbers[first + 2] = m_corners[c].alongY->value();
    }
    numbers[15] = ww_spin->value();
    return numbers;
}

void RoomDialog::redrawRoom()
{
    QPixmap &pixmap = m_preview->pixmap;
    if (pixmap.isNull())
        return;
    const int pw = pixmap.width(), ph = pixmap.height();
    const int W = s_spin->value(), D = g_spin->value(), t = ww_spin->value();
    // Fits the room plus 300 mm into the pixmap with a 5 pixel margin; the extra also keeps the
    // divisor below above zero for a size of 0. For a 2900 x 2100 room in a 410 x 410 pixmap, 3200
    // x 2400 becomes a 400 x 300 box, so s is 0.125, x0 is 5 and y0 is 55.
    const QSize box = QSize(W + 300, D + 300).scaled(qMax(1, pw - 10), qMax(1, ph - 10), Qt::KeepAspectRatio);
    const double s = double(box.width()) / (W + 300);
    const int x0 = 5 + (pw - 10 - box.width()) / 2, y0 = 5 + (ph - 10 - box.height()) / 2;
    // Truncated to whole pixels: 100 mm at 0.125 gives 12, not 12.5. The interior is therefore
    // computed back from the pixels, here 376 / 0.125 = 3008 by 276 / 0.125 = 2208 mm, so that the
    // plan matches the dashed rectangle.
    const int T = int(s * t);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::darkGreen, 1, Qt::DashLine));
    painter.drawRect(x0 + T, y0 + T, box.width() - 2 * T, box.height() - 2 * T);

    // The plan in millimetres of an interior of the box minus the bands, drawn with the
    // front wall at the top and the left wall (X = width) on the left.
    const double interiorWidth = (box.width() - 2 * T) / s, interiorDepth = (box.height() - 2 * T) / s;
    QVector<int> numbers = currentNumbers();
    const WallPlan plan = planWalls(int(interiorWidth), int(interiorDepth), currentFlags(), numbers, false);
    // X is mirrored: in the example X = 3008 lands at pixel 17, the left edge of the dashed
    // rectangle, and X = 0 at 393, the right edge. Y runs downwards unchanged.
    auto map = [&](const gp_Pnt &p) {
        return QPointF(x0 + T + (interiorWidth - p.X()) * s, y0 + T + p.Y() * s);
    };
    // The outline runs p[2], p[1], p[0], p[3] and back to p[2]. For a rounded piece the sides p[1]
    // to p[0] and p[3] to p[2] become curves, each pulled by its own control point.
    for (const WallPiece &piece : plan.pieces) {
        QPainterPath path(map(piece.p[2]));
        path.lineTo(map(piece.p[1]));
        if (piece.rounded)
            path.quadTo(map(piece.innerControl), map(piece.p[0]));
        else
            path.lineTo(map(piece.p[0]));
        path.lineTo(map(piece.p[3]));
        if (piece.rounded)
            path.quadTo(map(piece.outerControl), map(piece.p[2]));
        path.closeSubpath();
        painter.setPen(QPen(Qt::black, 2));
        painter.drawPath(path);
        // The white fill comes after the outline and before the hatching, so it covers the dashed
        // line beneath the wall while the hatching stays visible.
        painter.fillPath(path, Qt::white);
        painter.fillPath(path, QBrush(Qt::black, Qt::BDiagPattern));
    }
    painter.end();
    m_preview->update();
}

// The only place where the caller's variables change, so cancelling leaves them as they were.
void RoomDialog::accept()
{
    // A size still being typed is taken first; a refused one keeps the dialog open.
    if (!brv::commitTypedNumbers(this))
        return;
    *m_width = s_spin->value();
    *m_height = h_spin->value();
    *m_depth = g_spin->value();
    // A level text that cannot be read as a number in range is stored as 0, which the constructor
    // treats as no level.
    const brv::TypedNumber level = brv::readTypedNumber(levelCombo->currentText(), kLevels);
    *m_level = level.read() ? int(level.value) : 0;
    const QBitArray flags = currentFlags();
    *m_flags = flags;
    // With no wall, floor or ceiling chosen the stored numbers stay as they are. Otherwise entries
    // 2 to 15 are overwritten, while the floor and ceiling materials change only if one is
    // selected; choosing "none" clears the flag but keeps the earlier material number.
    if (flags.count(true) > 0) {
        const QVector<int> numbers = currentNumbers();
        if (m_numbers->size() < 16)
            m_numbers->resize(16);
        if (flags.testBit(0))
            (*m_numbers)[0] = floor_combo->currentData().toInt();
        if (flags.testBit(1))
            (*m_numbers)[1] = ceiling_combo->currentData().toInt();
        for (int i = 2; i < 16; ++i)
            (*m_numbers)[i] = numbers[i];
    }
    // Comes last because it closes the dialog, and everything has to be written by then.
    QDialog::accept();
}

#pragma once

class QTableView;
class QWidget;

namespace brv {

// Makes a window as wide and as high as its contents ask for when it opens, within the
// available area of its screen: every button, label and title shown whole, every table
// with its columns side by side without scrolling sideways. Windows are built with a
// designed size that fits their texts in one font; another font, longer data or a wider
// column of choices must not cut them. A window that grows is kept within the screen.
void fitWindowToContents(QWidget *window);

// Calls fitWindowToContents the first time the window is shown, after its tables are
// filled; later sizes are the user's.
void fitWindowWhenShown(QWidget *window);

// Sizes the table's columns to their captions and cells, each at most a usable width (sixty
// average characters of the table's font, its caption's width at least), so that one long text does not make its column as wide as itself; a cell whose
// text its column shows cut gives the whole text as its tool tip.
void fitColumnsToContents(QTableView *view);
// The widest a column of the table is made to fit its cells.
int listColumnCap(const QTableView *view);

} // namespace brv

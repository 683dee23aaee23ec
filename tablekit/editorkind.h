#pragma once

// The editor a cell of the database program's tables gets, how its edit is written back and
// how the cell is painted. The numbers are those the forms have always meant by them.
enum class EditorKind {
    Text = 0,          // line edit, text stored as typed (also a cell without a kind)
    Check = 1,         // tick box painted in the cell, toggled by a click or the space key
    Percent = 2,       // spin box 0..100
    Choice = 3,        // combo of the column's or cell's choices, storing the chosen id
    Money = 4,         // decimal spin box, 2 decimals, text stored
    Decimal4 = 5,      // decimal spin box, 4 decimals, painted with 2
    Real = 6,          // line edit, stored as a real number with 6 significant digits
    Integer = 7,       // line edit, stored as an integer
    Blank = 8,         // read-only line edit, the cell painted empty
    ChoiceOrText = 9,  // editable combo: a listed name stored as its id, other text as typed
    Caption = 10,      // read-only, shows the fixed text of its column or cell
    ReadOnlyMoney = 11, // read-only decimal spin box, 2 decimals
    ReadOnlyText = 12, // read-only line edit
    Date = 13,         // date edit, stored as dd.MM.yyyy
    CheckShown = 14,   // tick box painted like Check that the user cannot toggle
};

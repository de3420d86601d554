/*
 * Checks that session::HabilitaControles switches each kind of widget on a form. With false, plain
 * line edits become read-only but stay enabled, while edit subclasses, buttons, check boxes, date
 * edits, editable combos, tables, group boxes and the children of a group box are disabled or made
 * read-only, and labels are left alone. With true, every one of them is restored.
 */
#include "session/FormRoutines.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

// An edit of another kind than the plain one.
class NumberEdit : public QLineEdit {
    Q_OBJECT
};

TEST(HabilitaControles, SwitchesEachKindAsTheFormsExpect)
{
    QWidget form;
    auto* plain = new QLineEdit(&form);
    // Created without a parent and reparented afterwards, so it is still among the form's children
    // when the routine walks them.
    auto* number = new NumberEdit;
    number->setParent(&form);
    auto* button = new QPushButton(&form);
    auto* check = new QCheckBox(&form);
    auto* date = new QDateEdit(&form);
    auto* combo = new QComboBox(&form);
    combo->setEditable(true);
    auto* grid = new QTableView(&form);
    auto* label = new QLabel(&form);
    auto* group = new QGroupBox(&form); // a radio group, itself a container
    auto* radio = new QRadioButton(group);
    auto* innerEdit = new QLineEdit(group);

    session::HabilitaControles(&form, false);
    EXPECT_TRUE(plain->isReadOnly());
    EXPECT_TRUE(plain->isEnabled());
    // A subclass of QLineEdit is disabled rather than made read-only, so the routine must tell the
    // plain class apart from its subclasses.
    EXPECT_FALSE(number->isEnabled());
    EXPECT_FALSE(number->isReadOnly());
    for (QWidget* w : std::initializer_list<QWidget*>{button, check, date, combo, grid, group})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(radio->isEnabled());
    EXPECT_TRUE(innerEdit->isReadOnly());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_FALSE(combo->lineEdit()->isReadOnly()); // the combo's own edit is not searched

    session::HabilitaControles(&form, true);
    EXPECT_FALSE(plain->isReadOnly());
    for (QWidget* w : std::initializer_list<QWidget*>{number, button, check, date, combo, grid, group, radio})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(innerEdit->isReadOnly());
}

#include "FormRoutinesTest.moc"

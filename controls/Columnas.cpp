/*
 * Builds the page by hand and moves one column's settings between an nGrid and the widgets: load()
 * copies the column at m_current out of the grid, ApplyChanges() writes it back. An edit raises
 * m_changed through markChanged() and reaches the grid when ApplyChanges() runs; step() and the
 * insert button call it before moving on, while the remove button discards pending edits.
 * m_loading keeps load()'s own writes from counting as edits. Columns count from 1, and m_current
 * is 0 when the grid has none. SelectionChanged() must hand over a grid first; until then the
 * buttons do nothing.
 */
#include "Columnas.h"
#include "nGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// List position of each edit type is its value + 1.
const char* const kEditTypes[] = {"CheckBox",   "Alfabetico", "numeros",       "Fecha",         "hora",         "RFC",
                                  "CURP",       "nss",        "catalogos",     "getid",         "Seleccion",    "ComboDropDown",
                                  "ComboList",  "Archivoleer", "ArchivoGrabar", "Directorio"};
bool in(int p, std::initializer_list<int> list)
{
    for (int x : list)
        if (x == p) return true;
    return false;
}
} // namespace

Columnas::Columnas(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Columnas"));
    // Whole-number division gives 371 by 426 pixels.
    resize(5565 / 15, 6390 / 15);
    auto* g = new QGridLayout(this);
    // Stores the new edit in the member passed by reference, so that member must not be used
    // before this call.
    auto text = [&](int row, const QString& label, QLineEdit*& edit) {
        g->addWidget(new QLabel(label, this), row, 0);
        edit = new QLineEdit(this);
        g->addWidget(edit, row, 1, 1, 3);
        connect(edit, &QLineEdit::textChanged, this, &Columnas::markChanged);
    };
    // Uses clicked, which setChecked() does not emit, so load() can set these boxes without
    // raising a change.
    auto check = [&](const QString& caption, QWidget* parentW = nullptr) {
        auto* c = new QCheckBox(caption, parentW ? parentW : this);
        connect(c, &QCheckBox::clicked, this, &Columnas::markChanged);
        return c;
    };
    g->addWidget(new QLabel(QStringLiteral("Indice:"), this), 0, 0);
    // Not connected to markChanged(): load() writes the position here and ApplyChanges() never
    // reads it.
    txtIndex = new QLineEdit(this);
    g->addWidget(txtIndex, 0, 1);
    cmdPrev = new QPushButton(QStringLiteral("◀"), this);
    cmdNext = new QPushButton(QStringLiteral("▶"), this);
    g->addWidget(cmdPrev, 0, 2);
    g->addWidget(cmdNext, 0, 3);
    cmdAdd = new QPushButton(QStringLiteral("I&nsertar Columna"), this);
    cmdDelete = new QPushButton(QStringLiteral("&Quitar Columna"), this);
    g->addWidget(cmdAdd, 1, 0, 1, 2);
    g->addWidget(cmdDelete, 1, 2, 1, 2);
    text(2, QStringLiteral("Key:"), txtKey);
    text(3, QStringLiteral("Header:"), txtHeader);
    text(4, QStringLiteral("HeaderIngles:"), txtHeaderId);
    text(5, QStringLiteral("Width:"), txtWidth);
    chkVisible = check(QStringLiteral("Visible"));
    g->addWidget(chkVisible, 6, 1);
    g->addWidget(new QLabel(QStringLiteral("Alignment:"), this), 7, 0);
    cmbAlign = new QComboBox(this);
    // list position = the grid's alignment value (0 left, 1 right, 2 centre)
    cmbAlign->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
    g->addWidget(cmbAlign, 7, 1, 1, 3);
    connect(cmbAlign, &QComboBox::activated, this, &Columnas::markChanged);
    text(8, QStringLiteral("AdoCampo:"), txtAdoCampo);
    text(9, QStringLiteral("HelpStatus:"), txtHelpStatus);
    text(10, QStringLiteral("Pass Char:"), txtPassChar);
    txtPassChar->setMaxLength(1);
    chkEdit = check(QStringLiteral("Edit:"));
    g->addWidget(chkEdit, 11, 0);
    cmbEdit = new QComboBox(this);
    // Filled before the connection below: the first item added to an empty combo becomes the
    // current one, and the signal would run editTypeChosen() on widgets not made yet.
    for (const char* t : kEditTypes) cmbEdit->addItem(QString::fromLatin1(t));
    g->addWidget(cmbEdit, 11, 1, 1, 3);
    connect(cmbEdit, &QComboBox::currentIndexChanged, this, [this] {
        markChanged();
        editTypeChosen();
    });
    // the default: a text, or a check box for check-box columns, in one place
    g->addWidget(new QLabel(QStringLiteral("Default:"), this), 12, 0);
    txtDefault = new QLineEdit(this);
    connect(txtDefault, &QLineEdit::textChanged, this, &Columnas::markChanged);
    chkDefault = check(QString());
    // Both start in the same cell; editTypeChosen() shows exactly one of them.
    g->addWidget(txtDefault, 12, 1, 1, 3);
    g->addWidget(chkDefault, 12, 1);
    // "Invertido" and "MaxLength:" share a place
    chkInvertido = check(QStringLiteral("Invertido"));
    g->addWidget(chkInvertido, 13, 0, 1, 2);
    auto* lblMax = new QLabel(QStringLiteral("MaxLength:"), this);
    // The label is no member, so editTypeChosen() finds it by this name; both places must use the
    // same one.
    lblMax->setObjectName(QStringLiteral("lblMaxLength"));
    txtMaxLength = new QLineEdit(this);
    connect(txtMaxLength, &QLineEdit::textChanged, this, &Columnas::markChanged);
    g->addWidget(lblMax, 13, 0);
    g->addWidget(txtMaxLength, 13, 1, 1, 3);
    // "Mayusculas", the number frame and the list frame share another
    chkMayusculas = check(QStringLiteral("Mayusculas"));
    g->addWidget(chkMayusculas, 14, 0, 1, 4);
    fraNumero = new QGroupBox(this);
    auto* fn = new QHBoxLayout(fraNumero);
    // Having the frame as parent, the four boxes are shown and hidden together with it.
    chkComas = check(QStringLiteral("Comas"), fraNumero);
    chkFixed = check(QStringLiteral("Fixed"), fraNumero);
    chkNegativo = check(QStringLiteral("Negativo"), fraNumero);
    chkShowCero = check(QStringLiteral("ShowCero"), fraNumero);
    for (QCheckBox* c : {chkComas, chkFixed, chkNegativo, chkShowCero}) fn->addWidget(c);
    g->addWidget(fraNumero, 14, 0, 1, 4);
    fraLista = new QGroupBox(this);
    auto* fl = new QGridLayout(fraLista);
    fl->addWidget(new QLabel(QStringLiteral("Lista:"), fraLista), 0, 0);
    txtLista = new QLineEdit(fraLista);
    fl->addWidget(txtLista, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("ListData:"), fraLista), 1, 0);
    txtListData = new QLineEdit(fraLista);
    fl->addWidget(txtListData, 1, 1);
    for (QLineEdit* e : {txtLista, txtListData}) connect(e, &QLineEdit::textChanged, this, &Columnas::markChanged);
    g->addWidget(fraLista, 14, 0, 1, 4);
    chkPermiteCero = check(QStringLiteral("Perm. Cero:"));
    g->addWidget(chkPermiteCero, 15, 0, 1, 4);
    g->setRowStretch(16, 1);

    connect(cmdPrev, &QPushButton::clicked, this, [this] { step(-1); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { step(1); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        if (!m_grid) return;
        // Pending edits belong to the column at m_current, so they go in before the insertion
        // shifts positions.
        if (m_changed) {
            ApplyChanges();
            m_changed = false;
        }
        m_grid->AddCol(m_current);
        // The page moves to the position after the one passed to AddCol: from 2 to 3, or from 0 to
        // 1 in an empty grid.
        ++m_current;
        load();
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        if (!m_grid) return;
        m_grid->RemoveCol(m_current); // edits not applied are dropped
        m_changed = false;
        // Removing the last of three columns leaves m_current at 3, so it drops to 2; removing the
        // only one gives 0, which load() shows as an empty grid.
        if (m_current > m_grid->Cols()) m_current = int(m_grid->Cols());
        load();
    });
    // No signal has set the visibility yet, so it is done here, once all the widgets exist.
    editTypeChosen();
}

// m_grid is a QPointer and turns null if the grid is destroyed, which is why the methods that use
// it test it first.
void Columnas::SelectionChanged(nGrid* grid)
{
    m_grid = grid;
    load();
}

// textChanged fires for typed text and for text set by load() alike; m_loading tells them apart.
void Columnas::markChanged()
{
    if (!m_loading) m_changed = true;
}

// Works on the list position, not the edit type value: 0 is the check box, 2 is "numeros". Fields
// that share a cell have conditions that exclude each other, and a changed condition must keep
// that. Hidden fields keep their contents.
void Columnas::editTypeChosen()
{
    const int p = cmbEdit->currentIndex();
    const bool check = p == 0;
    chkDefault->setVisible(check);
    txtDefault->setVisible(!check);
    chkInvertido->setVisible(check);
    // Alfabetico, numeros, Seleccion, ComboDropDown, Archivoleer, ArchivoGrabar and Directorio. A
    // name inserted into kEditTypes would shift these numbers.
    const bool maxLen = in(p, {1, 2, 10, 11, 13, 14, 15});
    txtMaxLength->setVisible(maxLen);
    findChild<QLabel*>(QStringLiteral("lblMaxLength"))->setVisible(maxLen);
    chkMayusculas->setVisible(p == 1);
    fraNumero->setVisible(p == 2);
    fraLista->setVisible(p == 11 || p == 12);
    chkPermiteCero->setVisible(in(p, {2, 3, 4, 5, 6, 7}));
}

void Columnas::load()
{
    if (!m_grid) return;
    const QList<QLineEdit*> texts{txtKey,    txtHeader,  txtHeaderId, txtWidth,     txtAdoCampo, txtHelpStatus,
                                  txtPassChar, txtDefault, txtMaxLength, txtLista, txtListData};
    if (m_grid->Cols() <= 0) {
        m_loading = true; // stays set: nothing to edit
        m_current = 0;
        txtIndex->setText(QStringLiteral("0"));
        txtIndex->setEnabled(false);
        // Check boxes and combos stay enabled, but markChanged() ignores them while m_loading is
        // set.
        for (QLineEdit* e : texts) {
            e->clear();
            e->setEnabled(false);
        }
        return;
    }
    // The position may come from a grid with more columns: 8 becomes 3 in a grid of three, and the
    // initial 0 becomes 1. An empty grid must be handled before this, as qBound needs a lower
    // bound no greater than the upper.
    m_current = qBound(1, m_current, int(m_grid->Cols()));
    m_loading = true;
    txtIndex->setEnabled(true);
    for (QLineEdit* e : texts) e->setEnabled(true);
    const long c = m_current;
    txtIndex->setText(QString::number(c));
    txtKey->setText(m_grid->ColKey(c));
    txtHeader->setText(m_grid->ColHeader(c));
    txtHeaderId->setText(QString::number(m_grid->ColHeaderId(c)));
    txtWidth->setText(QString::number(m_grid->ColWidth(c)));
    chkVisible->setChecked(m_grid->ColVisible(c));
    cmbAlign->setCurrentIndex(m_grid->ColAlign(c));
    txtAdoCampo->setText(m_grid->ColAdoCampo(c));
    txtHelpStatus->setText(QString::number(m_grid->ColHelpStatus(c)));
    txtPassChar->setText(m_grid->ColPasswordChar(c));
    chkEdit->setChecked(m_grid->ColEdit(c));
    // Value -1 selects "CheckBox" at position 0, and 2 selects "Fecha" at 3.
    cmbEdit->setCurrentIndex(m_grid->ColEditType(c) + 1);
    // The combo emits nothing when this column has the same type as the last one shown, so the
    // call is made here in any case.
    editTypeChosen();
    // The editor not in use is emptied, so the previous column's default does not turn up when the
    // type is changed.
    if (m_grid->ColEditType(c) == ColCheckBox) {
        chkDefault->setChecked(m_grid->ColDefault(c).toBool());
        txtDefault->clear();
    } else {
        txtDefault->setText(m_grid->ColDefault(c).toString());
        chkDefault->setChecked(false);
    }
    chkInvertido->setChecked(m_grid->ColCheckInverted(c));
    txtMaxLength->setText(QString::number(m_grid->ColMaxLength(c)));
    chkMayusculas->setChecked(m_grid->ColMayusculas(c));
    chkComas->setChecked(m_grid->ColNumeroComas(c));
    chkFixed->setChecked(m_grid->ColNumeroFixed(c));
    chkNegativo->setChecked(m_grid->ColNumeroNegativo(c));
    chkShowCero->setChecked(m_grid->ColNumeroShowCero(c));
    chkPermiteCero->setChecked(m_grid->ColPermiteCero(c));
    txtLista->setText(m_grid->ColList(c));
    txtListData->setText(m_grid->ColListData(c));
    // Also ends the state left by the empty branch, once the grid has a column.
    m_loading = false;
}

// Writes the fields back whether visible or not; only the default depends on the chosen type.
// Without a grid or a valid position it returns early and leaves m_changed as it is.
void Columnas::ApplyChanges()
{
    if (!m_grid || m_current < 1 || m_current > m_grid->Cols()) return;
    const long c = m_current;
    const int type = cmbEdit->currentIndex() - 1;
    m_grid->setColHeader(c, txtHeader->text());
    // lVal() gathers the digits of the text, so "120 px" gives 120 and an empty box gives 0.
    m_grid->setColHeaderId(c, NewModule::lVal(txtHeaderId->text()));
    m_grid->setColKey(c, txtKey->text());
    m_grid->setColWidth(c, NewModule::lVal(txtWidth->text()));
    m_grid->setColAlign(c, cmbAlign->currentIndex());
    m_grid->setColAdoCampo(c, txtAdoCampo->text());
    m_grid->setColEdit(c, chkEdit->isChecked());
    m_grid->setColEditType(c, type);
    m_grid->setColVisible(c, chkVisible->isChecked());
    m_grid->setColCheckInverted(c, chkInvertido->isChecked());
    bool ok = false;
    const double maxLen = txtMaxLength->text().trimmed().toDouble(&ok);
    // Text that is not a number, an empty box included, sets 0.
    m_grid->setColMaxLength(c, ok ? maxLen : 0);
    if (type == ColCheckBox) m_grid->setColDefault(c, chkDefault->isChecked());
    else m_grid->setColDefault(c, txtDefault->text());
    m_grid->setColMayusculas(c, chkMayusculas->isChecked());
    m_grid->setColNumeroComas(c, chkComas->isChecked());
    m_grid->setColNumeroFixed(c, chkFixed->isChecked());
    m_grid->setColNumeroNegativo(c, chkNegativo->isChecked());
    m_grid->setColNumeroShowCero(c, chkShowCero->isChecked());
    m_grid->setColHelpStatus(c, NewModule::lVal(txtHelpStatus->text()));
    m_grid->setColPasswordChar(c, txtPassChar->text());
    m_grid->setColPermiteCero(c, chkPermiteCero->isChecked());
    m_grid->setColList(c, txtLista->text());
    m_grid->setColListData(c, txtListData->text());
    m_changed = false;
}

void Columnas::step(int delta)
{
    if (!m_grid) return;
    const int to = m_current + delta;
    // Checked before applying, so at either end the edits stay pending and the page stays put.
    if (to < 1 || to > m_grid->Cols()) return;
    // Must come before m_current changes, since ApplyChanges() writes to the column it names.
    if (m_changed) {
        ApplyChanges();
        m_changed = false;
    }
    m_current = to;
    load();
}

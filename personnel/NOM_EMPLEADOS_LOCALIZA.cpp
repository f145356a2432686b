/*
 * Runs a frameless modal dialog that searches employees by RFC, CURP, IMSS number or name and
 * hands the chosen one back to its caller. Buscar fills the grid, Selecciona copies the current
 * row into the result members and closes, and cancelar empties those members and closes. Doit
 * wraps that cycle in one blocking call, and LocalizarEnBarra puts the result on a record bar.
 * m_modo ties the parts together: it picks the search, the heading of the third column and the
 * identifiers filled in at the end, so the rows shown have to come from a search in the current
 * mode.
 */
#include "personnel/NOM_EMPLEADOS_LOCALIZA.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

#include <QKeyEvent>

namespace kv::personnel {

namespace {
enum LocalizaColumna { kLocalizaColNumero = 1, kLocalizaColNombre = 2, kLocalizaColIdentificador = 3 };
}

NOM_EMPLEADOS_LOCALIZA::NOM_EMPLEADOS_LOCALIZA(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("NOM_EMPLEADOS_LOCALIZA"));
    setWindowTitle(QStringLiteral("Localizar empleados"));
    setModal(true);
    resize(ui::px(6600), ui::px(6000));
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"lblCaption", "Localizar empleados", 120, 120, 6300, 300});
    auto* marco = b.marco(this, {"fraFiltro", "Filtrar por:", 240, 480, 6120, 720, frCaptionOnly});
    const char* modos[] = {"RFC", "CURP", "IMSS", "Nombre"};
    // The index is also the mode number handed to the search, so the order of the captions has to
    // follow the modes of LocalizaEmpleados. Boxes sit 1480 apart: box 2 starts at 120 + 2 * 1480
    // = 3080.
    for (int i = 0; i < 4; ++i) {
        nCheck1[i] = b.casilla(marco, {QStringLiteral("nCheck1(%1)").arg(i), QString::fromUtf8(modos[i]), 120 + i * 1480, 390, 1300});
        connect(nCheck1[i], &nCheck::Click, this, [this, i] { nCheck1_Click(i); });
    }
    nText1 = b.texto(this, {"nText1", nText::Alfabetico, "Filtro", 900, 240, 1320, 4800, 60});
    nButton2 = b.boton(this, {"nButton2", "Buscar", 5160, 1290, 1200});
    // The last two columns have width 0. They carry col4 and col5 of each row, so that Selecciona
    // can rebuild the Fila without searching again.
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 240, 1680, 6120, 3300,
                       {{QStringLiteral("No."), 60, 1}, {QStringLiteral("Nombre"), 220}, {QStringLiteral("RFC"), 150},
                        {QStringLiteral("ADIC"), 0}, {QStringLiteral("ADIC1"), 0}});
    // Selecciona reads the result back from the cells, so the user must not be able to change
    // them.
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);
    lblRegistros = b.etiqueta(this, {"lblRegistros", "Registros :", 240, 5070, 3300});
    const char* botones[] = {"Aceptar", "Cancelar"};
    for (int i = 0; i < 2; ++i) {
        nButton1[i] = b.boton(this, {QStringLiteral("nButton1(%1)").arg(i), QString::fromUtf8(botones[i]), 3840 + i * 1320, 5490, 1200});
        connect(nButton1[i], &nButton::Click, this, [this, i] {
            if (i == 0) Selecciona();
            else cancelar();
        });
    }
    nButton1[1]->setButtonStyle(CancelButton);
    b.terminar();

    // what the box shows, typed and not yet confirmed included
    connect(nButton2, &nButton::Click, this, [this] {
        Buscar(nText1->CurrentText());
        if (nGrid1->Rows() > 0) nGrid1->setFocus();
        else nText1->setFocus();
    });
    // the controls' KeyDown carries the key code of their events (13 for Enter), not Qt's key
    connect(nText1, &nText::KeyDown, this, [this](int& key, int&) {
        if (key == 13) Buscar(nText1->CurrentText());
    });
    connect(nGrid1, &nGrid::DblClick, this, [this](long&) { Selecciona(); });
    connect(nGrid1, &nGrid::KeyDown, this, [this](int& key, int&) {
        if (key == 13) Selecciona();
    });

    mFormas::ResizeForm(this);
    mFormas::DrawForm(this, lblCaption);
    ArrastraForma::instalar(this, lblCaption);
    // Nothing has been found yet; Buscar enables the button once there are rows.
    nButton1[0]->setEnabled(false);
    // The boxes are set directly instead of through nCheck1_Click, which would also run a search
    // before anything is typed.
    m_modo = LocalizaEmpleados::modoGuardado();
    for (int i = 0; i < 4; ++i) nCheck1[i]->setValue(i == m_modo);
    InicializaGrid();
    // The search opens ready to be typed: the text box takes the keys when the dialog shows,
    // not the first mode box.
    nText1->setFocus(Qt::OtherFocusReason);
}

// Doit's local dialog is destroyed on every way out, so the mode is stored after a cancel too.
NOM_EMPLEADOS_LOCALIZA::~NOM_EMPLEADOS_LOCALIZA()
{
    // The mode chosen last is offered next time, to every user of the company.
    LocalizaEmpleados::guardarModo(m_modo);
}

bool NOM_EMPLEADOS_LOCALIZA::LocalizarEnBarra(nBarra* barra, const std::function<long()>& busqueda, QWidget* parent)
{
    long e = 0;
    if (busqueda) {
        e = busqueda();
    } else {
        QString nombre, curp, rfc, imss;
        if (!Doit(e, nombre, curp, rfc, imss, parent)) e = 0;
    }
    // Covers more than a cancel: a dialog closed by the window manager makes Doit answer true with
    // number 0, and that must not move the bar.
    if (e <= 0) return false;
    const qint32 antes = barra->Registro();
    barra->setRegistro(qint32(e));
    // Landing on a new record means the bar could not show the employee, so it goes back to the
    // record it had. With no earlier record (antes is 0) there is nothing to go back to.
    if (barra->isNewRecord() && antes > 0) barra->setRegistro(antes);
    return true;
}

// The outputs are copied after a cancel as well, when cancelar has already emptied them. The
// answer comes from m_cancelado and not from the code exec returns.
bool NOM_EMPLEADOS_LOCALIZA::Doit(long& numero, QString& nombre, QString& curp, QString& rfc, QString& imss, QWidget* parent)
{
    NOM_EMPLEADOS_LOCALIZA d(parent);
    d.exec();
    numero = d.m_numero;
    nombre = d.m_nombre;
    curp = d.m_curp;
    rfc = d.m_rfc;
    imss = d.m_imss;
    return !d.m_cancelado;
}

void NOM_EMPLEADOS_LOCALIZA::InicializaGrid()
{
    nGrid1->setColVisible(kLocalizaColIdentificador, m_modo != LocalizaEmpleados::Nombre);
}

void NOM_EMPLEADOS_LOCALIZA::nCheck1_Click(int modo)
{
    // An out-of-range mode is ignored and the current one stays in force.
    if (modo < 0 || modo > 3) return;
    m_modo = modo;
    // Rewriting the four boxes makes them act as a radio group: a click on the box already checked
    // leaves it checked.
    for (int i = 0; i < 4; ++i) nCheck1[i]->setValue(i == modo);
    InicializaGrid();
    // Searching again keeps the rows in step with m_modo, which Selecciona uses to interpret
    // columns 3 to 5.
    Buscar(nText1->CurrentText());
}

void NOM_EMPLEADOS_LOCALIZA::Buscar(const QString& texto)
{
    const QList<LocalizaEmpleados::Fila> filas = LocalizaEmpleados::Buscar(m_modo, texto);
    nGrid1->Clear();
    nGrid1->setRows(long(filas.size()));
    long r = 0;
    for (const LocalizaEmpleados::Fila& f : filas) {
        ++r;
        nGrid1->setTextMatrix(r, kLocalizaColNumero, QString::number(f.numero));
        nGrid1->setTextMatrix(r, kLocalizaColNombre, f.nombre);
        nGrid1->setTextMatrix(r, 3, f.col3);
        nGrid1->setTextMatrix(r, 4, f.col4);
        nGrid1->setTextMatrix(r, 5, f.col5);
    }
    nGrid1->setColHeader(kLocalizaColIdentificador, LocalizaEmpleados::encabezado(m_modo));
    // Grid rows count from 1. Standing on the first match lets Enter or Aceptar take it straight
    // away.
    if (r > 0) nGrid1->setRow(1);
    lblRegistros->setCaption(QStringLiteral("Encontrados: ") + QString::number(r));
    nButton1[0]->setEnabled(r > 0);
    if (r > 0) nGrid1->setFocus();
    else nText1->setFocus();
}

void NOM_EMPLEADOS_LOCALIZA::Selecciona()
{
    const long fila = nGrid1->Row();
    if (fila < 1 || fila > nGrid1->Rows()) return;
    const long numero = nGrid1->TextMatrix(fila, kLocalizaColNumero).toString().toLong();
    if (numero <= 0) return;
    LocalizaEmpleados::Fila f;
    f.numero = numero;
    f.col3 = nGrid1->TextMatrix(fila, 3).toString();
    f.col4 = nGrid1->TextMatrix(fila, 4).toString();
    f.col5 = nGrid1->TextMatrix(fila, 5).toString();
    m_numero = numero;
    m_nombre = nGrid1->TextMatrix(fila, kLocalizaColNombre).toString();
    // Cleared first because the name mode skips the next call and has to return the three
    // identifiers empty.
    m_rfc.clear(), m_curp.clear(), m_imss.clear();
    if (m_modo != LocalizaEmpleados::Nombre) LocalizaEmpleados::identificadores(m_modo, f, m_rfc, m_curp, m_imss);
    m_cancelado = false;
    accept();
}

void NOM_EMPLEADOS_LOCALIZA::cancelar()
{
    m_cancelado = true;
    m_numero = 0;
    m_nombre.clear(), m_curp.clear(), m_rfc.clear(), m_imss.clear();
    QDialog::reject();
}

void NOM_EMPLEADOS_LOCALIZA::keyPressEvent(QKeyEvent* e)
{
    // QDialog's own handling of Escape would close the dialog with m_cancelado still false, and
    // Doit would then answer true.
    if (e->key() == Qt::Key_Escape) {
        cancelar();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace kv::personnel

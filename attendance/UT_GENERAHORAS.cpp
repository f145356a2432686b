/*
 * Gives a list of employees an hour balance in one run, by one of three procedures. The grid is
 * the working list: FillGrid and LeerCsv both replace it through mostrar, and AsignarSaldos takes
 * the employee numbers back from it with empleados. seleccionar keeps the check boxes, the help
 * text and the enabled fields in step with m_procedimiento, which the run uses. Doit opens the
 * window for one employee and turns m_aplicado, m_cerrado and m_saldo into its results.
 */
#include "attendance/UT_GENERAHORAS.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/ui/Constructor.h"
#include "engine/VentanaMasiva.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// Gives the run one form of "no date": a value that is not a date and the zero date recognised by
// Sql::isZeroDate both come back as a null QDate.
QDate generaHorasFechaCampo(nText* t)
{
    const QDate d = t->Text().toDate();
    return d.isValid() && !Sql::isZeroDate(d) ? d : QDate();
}

} // namespace

UT_GENERAHORAS::UT_GENERAHORAS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UT_GENERAHORAS"));
    setWindowTitle(QStringLiteral("Asignación masiva del saldo en horas"));
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"lblCaption", "Asignación masiva del saldo en horas"});

    auto* proc = kv::masiva::marcoColumna(b, this, QStringLiteral("Procedimiento"));
    const char* procs[] = {"Reiniciar nuevos saldos", "Agregar ajuste de saldo", "Dejar saldos en cero"};
    auto* pl = proc->layout();
    // The three boxes work as one choice, because a click on any of them goes through seleccionar.
    // The position i is passed on as the procedure number, so the captions must stay in the order
    // of those numbers.
    for (int i = 0; i < 3; ++i) {
        nCheck1[i] = b.casilla(proc, {"", QString::fromUtf8(procs[i])});
        nCheck1[i]->setProperty("Index", i);
        pl->addWidget(nCheck1[i]);
        connect(nCheck1[i], &nCheck::Click, this, [this, i] { seleccionar(i); });
    }
    nCheckBorrar = b.casilla(proc, {"", "Borrar historial"});
    nCheckBorrar->setEnabled(false);
    pl->addWidget(nCheckBorrar);
    nAyuda = b.etiqueta(proc, {"nAyuda", "", 0, 0, 4200, 600});
    nAyuda->setMinimumHeight(48);
    pl->addWidget(nAyuda);
    nSaldo = b.texto(proc, {"nSaldo", nText::numeros, "Nuevo saldo en horas", 0, 0, 0, 0, 5.2});
    ntext1 = b.texto(proc, {"ntext1", nText::fecha, "Fecha inicio"});
    nText2 = b.texto(proc, {"nText2", nText::fecha, "Fecha fin"});
    for (nText* t : {nSaldo, ntext1, nText2}) pl->addWidget(t);
    // What is acceptable depends on the procedure, so m_procedimiento is read when the value is
    // checked and not when the slot is connected. An empty message means the value is accepted.
    connect(nSaldo, &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        const QString m = GeneraHoras::validarSaldo(m_procedimiento, v.toDouble());
        if (m.isEmpty()) return;
        kv::MsgBox(m, kv::vbExclamation);
        cancel = true;
    });

    auto* seleccion = kv::masiva::marcoColumna(b, this, QStringLiteral("Selección"));
    kv::masiva::cajasSeleccion(b, seleccion,
                               {QStringLiteral("Nómina"), QStringLiteral("Centro de costo :"), QStringLiteral("Departamento :"),
                                QStringLiteral("No de empleado :"), QStringLiteral("Clase laboral :"), QStringLiteral("Turno :"),
                                QStringLiteral("Puesto :"), QString(), QStringLiteral("Agrupador:")},
                               stxt);
    stxt[8]->setEdit(nText::numeros);
    stxt[8]->setMaxLength(2);
    // Position 7 has no caption, so its entry is tested for null. The other positions are fixed:
    // FillGrid reads 0 to 6 as texts and 8 as a number, and Doit writes the employee into 3.
    for (int i = 0; i < 9; ++i)
        if (stxt[i]) stxt[i]->setProperty("Index", i);
    nCheckBajas = b.casilla(seleccion, {"", "Incluir Bajas"});
    seleccion->layout()->addWidget(nCheckBajas);

    nGrid1 = kv::masiva::rejillaEmpleados(b, this,
                                          {{QStringLiteral("Clave"), 60}, {QStringLiteral("Nombre"), 280}, {QStringLiteral("Rol"), 0},
                                           {QStringLiteral("ccto"), 0}, {QStringLiteral("dep"), 0}});
    auto* nLabel2 = b.etiqueta(this, {"", "Registros"});
    lblRegs = b.etiqueta(this, {"lblRegs", "0"});
    lblRegs->setMinimumWidth(60);

    nButton1[0] = b.boton(this, {"", "Aplicar filtros"});
    nButton2 = b.boton(this, {"nButton2", "Cargar de .csv"});
    nButton1[1] = b.boton(this, {});
    nButton1[1]->setButtonStyle(GenerateButton);
    nButton1[2] = b.boton(this, {});
    nButton1[2]->setButtonStyle(ExitButton);
    for (int i = 0; i < 3; ++i) nButton1[i]->setProperty("Index", i);
    for (nButton* boton : {nButton2, nButton1[0]}) boton->setMinimumSize(130, 25);
    connect(nButton1[0], &nButton::Click, this, &UT_GENERAHORAS::FillGrid);
    connect(nButton1[1], &nButton::Click, this, &UT_GENERAHORAS::AsignarSaldos);
    connect(nButton1[2], &nButton::Click, this, [this] {
        // Set for the exit button alone, so that Doit can tell this way out from other ways of
        // closing the window.
        m_cerrado = true;
        reject();
    });
    connect(nButton2, &nButton::Click, this, [this] {
        if (const QString f = kv::masiva::pideCsv(this); !f.isEmpty()) LeerCsv(f);
    });
    kv::masiva::armar(this, {lblCaption, {proc, seleccion}, nGrid1, nButton2, nLabel2, lblRegs, nullptr, {nButton1[0]},
                             {nButton1[1], nButton1[2]}});
    b.terminar();
    // Has to come after the controls are built, since seleccionar writes to the check boxes, the
    // help label and the three entry boxes.
    seleccionar(GeneraHoras::Reiniciar);
    resize(820, 600);
}

void UT_GENERAHORAS::seleccionar(int procedimiento)
{
    m_procedimiento = procedimiento;
    // The clicked box is set as well, so clicking one that is already ticked cannot leave the
    // window without a choice. A click on box 1 gives off, on, off.
    for (int i = 0; i < 3; ++i) nCheck1[i]->setValue(i == procedimiento);
    // The history box follows the procedure: ticked for Reiniciar and Cero, clear for Ajustar.
    nCheckBorrar->setValue(procedimiento != GeneraHoras::Ajustar);
    nAyuda->setCaption(GeneraHoras::ayuda(procedimiento));
    nSaldo->setEnabledProperty(procedimiento != GeneraHoras::Cero);
    ntext1->setEnabledProperty(procedimiento == GeneraHoras::Reiniciar);
    nText2->setEnabledProperty(procedimiento == GeneraHoras::Reiniciar);
}

// Replaces the grid contents. Rows count from 1, and the employee number must stay in column 1,
// where empleados looks for it. Redrawing is off while the cells are filled and has to be switched
// on again at the end.
void UT_GENERAHORAS::mostrar(const QList<GeneraHoras::Empleado>& lista)
{
    nGrid1->setReDraw(false);
    nGrid1->setRows(long(lista.size()));
    long r = 0;
    for (const GeneraHoras::Empleado& e : lista) {
        ++r;
        nGrid1->setTextMatrix(r, 1, qlonglong(e.ntrab));
        nGrid1->setTextMatrix(r, 2, e.nombre);
        nGrid1->setTextMatrix(r, 3, e.rol);
        nGrid1->setTextMatrix(r, 4, e.ccto);
        nGrid1->setTextMatrix(r, 5, e.dep);
    }
    if (r > 0) nGrid1->setRow(1);
    nGrid1->setReDraw(true);
    lblRegs->setCaption(QLocale(QLocale::Spanish, QLocale::Mexico).toString(qlonglong(r)));
}

void UT_GENERAHORAS::FillGrid()
{
    GeneraHoras::Filtros f;
    // Ties boxes 0 to 6 to the filter fields by position, so this order must match the captions
    // given in the constructor. The same pointers serve to write the texts back after the query.
    QString* campos[] = {&f.nomina, &f.ccto, &f.depto, &f.empleado, &f.clase, &f.turno, &f.puesto};
    for (int i = 0; i < 7; ++i) *campos[i] = stxt[i]->Text().toString();
    f.agrupador = stxt[8]->Text().toInt();
    f.bajas = nCheckBajas->Value();
    bool ok = false;
    const QList<GeneraHoras::Empleado> lista = GeneraHoras::FillGrid(f, kv::FiltroEmpleados::Derechos::sesion(), &ok);
    // A failed query leaves the former list and the typed filters as they were.
    if (!ok) return;
    // The boxes then show the filter texts in the state the query left them.
    for (int i = 0; i < 7; ++i) stxt[i]->setText(*campos[i]);
    mostrar(lista);
}

void UT_GENERAHORAS::LeerCsv(const QString& archivo)
{
    QList<GeneraHoras::Empleado> lista;
    QStringList rechazados;
    // A failed read keeps the former list. If only some numbers are rejected, the accepted ones
    // are listed first and the message then names the others.
    if (!GeneraHoras::LeerCsv(archivo, &lista, &rechazados)) return;
    mostrar(lista);
    if (!rechazados.isEmpty())
        kv::MsgBox(QStringLiteral("Los siguientes empleados del archivo no existen o no los puede modificar y no se listaron:\n")
                       + rechazados.join(QStringLiteral(", ")),
                   kv::vbExclamation);
}

// Returns the numbers in grid order. The run therefore works on what is listed, not on filters
// changed since the last "Aplicar filtros".
QList<long> UT_GENERAHORAS::empleados() const
{
    QList<long> out;
    for (long r = 1; r <= nGrid1->Rows(); ++r) out << long(nGrid1->TextMatrix(r, 1).toLongLong());
    return out;
}

bool UT_GENERAHORAS::AsignarSaldos()
{
    GeneraHoras::Datos d;
    d.procedimiento = m_procedimiento;
    d.saldo = nSaldo->Text().toDouble();
    d.inicio = generaHorasFechaCampo(ntext1);
    d.fin = generaHorasFechaCampo(nText2);
    const QList<long> lista = empleados();
    GeneraHoras::Foco foco = GeneraHoras::FocoNinguno;
    // A refusal names in foco the control to correct. The focus goes there and nothing has been
    // applied yet.
    if (!GeneraHoras::Validar(d, int(lista.size()), &foco)) {
        switch (foco) {
        case GeneraHoras::FocoFiltros: nButton1[0]->setFocus(); break;
        case GeneraHoras::FocoSaldo: nSaldo->setFocus(); break;
        case GeneraHoras::FocoInicio: ntext1->setFocus(); break;
        case GeneraHoras::FocoFin: nText2->setFocus(); break;
        default: break;
        }
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const GeneraHoras::Resultado r = GeneraHoras::Aplicar(d, lista);
    // Every setOverrideCursor needs its restore, so no return may be placed between the two calls.
    QApplication::restoreOverrideCursor();
    m_aplicado = true;
    // Cero reports 0 whatever is still in the disabled box: with 8.5 left in nSaldo, Doit hands
    // back 0.0.
    m_saldo = d.procedimiento == GeneraHoras::Cero ? 0.0 : d.saldo;
    kv::MsgBox(GeneraHoras::mensajeFinal(r), r.fallidos.isEmpty() ? kv::vbInformation : kv::vbExclamation);
    return true;
}

// Lists the employee through filter box 3 and shows the window. saldo is written only after a run,
// otherwise the caller's value stays. The two answers are independent: a run followed by the exit
// button gives cancelado false and returns false, while closing by other means without a run gives
// cancelado true and returns true.
bool UT_GENERAHORAS::Doit(long empleado, bool& cancelado, double& saldo)
{
    stxt[3]->setText(QString::number(empleado));
    FillGrid();
    seleccionar(GeneraHoras::Reiniciar);
    setTabOrder(nSaldo, ntext1);
    setTabOrder(ntext1, nText2);
    setTabOrder(nText2, nButton1[1]);
    setTabOrder(nButton1[1], nButton1[2]);
    // Cleared before exec, because results of an earlier showing of the same window would
    // otherwise be reported again.
    m_aplicado = false;
    m_cerrado = false;
    exec();
    cancelado = !m_aplicado;
    if (m_aplicado) saldo = m_saldo;
    return !m_cerrado;
}

/*
 * Fills a grid with employees, from the filter boxes or from a CSV file, and gives all of them one
 * rest-day rotation from a chosen date. Both sources end in mostrar, which replaces what the grid
 * showed, and generar takes the employee numbers back from the grid's first column, so the grid
 * itself is the working list. The filtering, file reading and generation are done by the RolMasiva
 * functions, with the session's rights and context passed in from here.
 */
#include "engine/PRO_ROLMASIVA.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "engine/GeneraRoles.h"
#include "engine/VentanaMasiva.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

PRO_ROLMASIVA::PRO_ROLMASIVA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PRO_ROLMASIVA"));
    setWindowTitle(QStringLiteral("Asignación masiva Roles de descansos."));
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"", "Asignación masiva Roles de descansos."});

    auto* indicaciones = kv::masiva::marcoColumna(b, this, QStringLiteral("Indicaciones"));
    nText1 = b.texto(indicaciones, {"", nText::Catalogos, "Rol a asignar", 0, 0, 0, 0, 2});
    nText1->setCatalogo(QStringLiteral("CATROLES"));
    // generar refuses a rotation of 0 or less, so a zero this box lets through stops there.
    nText1->setEditPermiteCero(true);
    txtFecha = b.texto(indicaciones, {"", nText::fecha, "A partir de la fecha"});
    txtFecha->setText(QDate::currentDate());
    indicaciones->layout()->addWidget(nText1);
    indicaciones->layout()->addWidget(txtFecha);

    auto* seleccion = kv::masiva::marcoColumna(b, this, QStringLiteral("Selección"));
    // The captions go into stxt by position. Index 7 has an empty caption and FillGrid skips it,
    // which is why Agrupador sits at index 8.
    kv::masiva::cajasSeleccion(b, seleccion,
                               {QStringLiteral("Nómina"), QStringLiteral("Centro de costo :"), QStringLiteral("Departamento :"),
                                QStringLiteral("No de empleado :"), QStringLiteral("Clase laboral :"), QStringLiteral("Turno :"),
                                QStringLiteral("Puesto :"), QString(), QStringLiteral("Agrupador")},
                               stxt);
    // FillGrid reads this box with toInt, so a blank one becomes 0.
    stxt[8]->setEdit(nText::numeros);
    stxt[8]->setMaxLength(2);

    // mostrar writes its columns in this order, and empleados reads the key back from column 1, so
    // moving Clave means changing all three.
    nGrid1 = kv::masiva::rejillaEmpleados(b, this,
                                          {{QStringLiteral("Clave"), 60}, {QStringLiteral("Nombre"), 260}, {QStringLiteral("Rol"), 40},
                                           {QStringLiteral("ccto"), 0}, {QStringLiteral("dep"), 0}});
    auto* nLabel2 = b.etiqueta(this, {"", "Registros"});
    lblRegs = b.etiqueta(this, {});

    nButton2 = b.boton(this, {"", "Cargar CSV"});
    nButton1[0] = b.boton(this, {"", "Mostrar empleados"});
    nButton1[1] = b.boton(this, {});
    nButton1[1]->setButtonStyle(GenerateButton);
    nButton1[2] = b.boton(this, {});
    nButton1[2]->setButtonStyle(ExitButton);
    for (nButton* boton : {nButton2, nButton1[0]}) boton->setMinimumSize(130, 25);
    connect(nButton1[0], &nButton::Click, this, &PRO_ROLMASIVA::FillGrid);
    connect(nButton1[1], &nButton::Click, this, &PRO_ROLMASIVA::generar);
    connect(nButton1[2], &nButton::Click, this, &QDialog::reject);
    connect(nButton2, &nButton::Click, this, [this] {
        if (const QString f = kv::masiva::pideCsv(this); !f.isEmpty()) leerCsv(f);
    });
    kv::masiva::armar(this, {lblCaption, {indicaciones, seleccion}, nGrid1, nButton2, nLabel2, lblRegs, nullptr, {},
                             {nButton1[0], nButton1[1], nButton1[2]}});
    b.terminar();
    resize(760, 520);
}

void PRO_ROLMASIVA::mostrar(const QList<RolMasiva::Empleado>& lista)
{
    // Redrawing is held off while the cells are written; a return added before it is turned on
    // again would leave the grid without repainting.
    nGrid1->setReDraw(false);
    nGrid1->setRows(long(lista.size()));
    long r = 0;
    for (const RolMasiva::Empleado& e : lista) {
        ++r;
        nGrid1->setTextMatrix(r, 1, qlonglong(e.ntrab));
        nGrid1->setTextMatrix(r, 2, e.nombre);
        nGrid1->setTextMatrix(r, 3, e.rol);
        nGrid1->setTextMatrix(r, 4, e.ccto);
        nGrid1->setTextMatrix(r, 5, e.dep);
    }
    // An empty list has no row 1 to select; the count below then shows 0.
    if (r > 0) nGrid1->setRow(1);
    nGrid1->setReDraw(true);
    lblRegs->setCaption(QLocale(QLocale::Spanish, QLocale::Mexico).toString(qlonglong(r)));
}

void PRO_ROLMASIVA::FillGrid()
{
    RolMasiva::Filtros f;
    // The pointers follow the order of stxt 0 to 6, so one index serves both for reading the boxes
    // and for writing them back.
    QString* campos[] = {&f.nomina, &f.ccto, &f.depto, &f.empleado, &f.clase, &f.turno, &f.puesto};
    for (int i = 0; i < 7; ++i) *campos[i] = stxt[i]->Text().toString();
    f.agrupador = stxt[8]->Text().toInt();
    bool ok = false;
    const QList<RolMasiva::Empleado> lista = RolMasiva::FillGrid(f, kv::FiltroEmpleados::Derechos::sesion(), &ok);
    if (!ok) return;
    // The texts are copied back from f after a successful query, so the boxes show the filters as
    // the query left them. On failure both boxes and grid keep their content.
    for (int i = 0; i < 7; ++i) stxt[i]->setText(*campos[i]);
    mostrar(lista);
}

void PRO_ROLMASIVA::leerCsv(const QString& archivo)
{
    QList<RolMasiva::Empleado> lista;
    QStringList rechazados;
    // A file that cannot be read leaves the grid as it was. Otherwise the accepted employees are
    // listed first and the rejected lines reported over them.
    if (!RolMasiva::leerCsv(archivo, &lista, &rechazados)) return;
    mostrar(lista);
    if (!rechazados.isEmpty())
        kv::MsgBox(QStringLiteral("Los siguientes renglones del archivo no son empleados que pueda asignar y no se listaron:\n")
                       + rechazados.join(QStringLiteral(", ")),
                   kv::vbExclamation);
}

// Grid rows count from 1, hence the inclusive upper bound. The numbers come out in grid order.
QList<long> PRO_ROLMASIVA::empleados() const
{
    QList<long> out;
    for (long r = 1; r <= nGrid1->Rows(); ++r) out << long(nGrid1->TextMatrix(r, 1).toLongLong());
    return out;
}

// Works on the employees listed at this moment: filters edited after the last listing have no
// effect until FillGrid runs again.
void PRO_ROLMASIVA::generar()
{
    const int rol = nText1->Text().toInt();
    if (rol <= 0) {
        kv::MsgBox(QStringLiteral("No ha indicado rol de descansos que desea generar."), kv::vbExclamation);
        nText1->setFocus();
        return;
    }
    // Override cursors stack, so each set needs its restore; an early return between the two would
    // leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RolMasiva::generar(rol, empleados(), txtFecha->Text().toDate(), GeneraRoles::contextoSesion());
    QApplication::restoreOverrideCursor();
}

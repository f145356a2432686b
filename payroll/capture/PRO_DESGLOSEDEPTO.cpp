/*
 * Lets a user share out employees' worked hours and overtime of one day between cost centres, in
 * an editable grid. The day in nText3 and the key from clave() choose what refill() reads through
 * DesgloseDepto. Edited rows carry a mark in a hidden column until GrabaChecada() stores them, and
 * further hidden cells remember where each row is stored, so that a changed row can still be
 * found. While a row is being edited, focus moving between the boxes fills in the looked-up
 * values, which validarHoras() then uses as limits. Period, day, import and deletion actions go
 * through the same key.
 */
#include "payroll/capture/PRO_DESGLOSEDEPTO.h"
#include "core/Registro.h"

#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "core/ui/KeyPress.h"
#include "engine/tbCCtos.h"
#include "payroll/capture/NOM_CAPTURA_INDUSTRIAL_FIND.h"
#include "payroll/capture/PRO_CAPPRENOMINA.h"

#include <QApplication>
#include <QTimer>
#include <cmath>

using kv::payroll::ClaveDocumento;
using kv::payroll::DesgloseDepto;
using kv::payroll::RenglonDesglose;

namespace {

const QString kDesModulo = QStringLiteral("PRO_DESGLOSEDEPTO");

// "8.00 - 1.50" into worked and overtime; unchanged when there is no "-".
void desSplit(const QString& texto, double& trabajadas, double& extras)
{
    // "8.00 - 1.50" gives 8 and 1.5. Text without a "-", such as an empty cell, leaves both
    // arguments as the caller set them, so callers start them at zero.
    const QStringList p = texto.split(QLatin1Char('-'));
    if (p.size() < 2) return;
    trabajadas = RutinasAsistencia::dval(p[0]);
    extras = RutinasAsistencia::dval(p[1]);
}

// Number of characters in one blank-separated group of the company's account format: part 0 for
// the cost centre, part 1 for the department. A group the format does not have gives 0.
int desAncho(int parte)
{
    return int(ConfigEmpresa().CCDP_FMTO.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(parte).size());
}

// Builds the account text shown in the grid, one blank between the two numbers. A width of 0 from
// a missing format group is raised to 1.
QString desCcDp(int cc, int dp)
{
    return RutinasAsistencia::PadCero(cc, std::max(desAncho(0), 1)) + QLatin1Char(' ') + RutinasAsistencia::PadCero(dp, std::max(desAncho(1), 1));
}

// The period and document a row is stored under, as its hidden cell keeps them; empty for a row
// not stored yet.
QString desPeriodo(const ClaveDocumento& k)
{
    // A year of 0 marks a row that was never stored. Otherwise the four numbers are joined by
    // blanks: year 2020, type 3, number 14, document 7 become "2020 3 14 7". The overload below
    // reads the same order back, so the two must change together.
    return k.anio > 0 ? QStringLiteral("%1 %2 %3 %4").arg(k.anio).arg(k.tipo).arg(k.numero).arg(k.documento) : QString();
}

// Reverse of the function above. Text that does not have exactly four parts, the empty cell of a
// new row included, gives a default key.
ClaveDocumento desPeriodo(const QString& t)
{
    const QStringList p = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (p.size() != 4) return {};
    return {p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toLong()};
}

// Looks the centre up as department 0, then the department itself. The centre's name is copied
// first because the second search reuses the same object. An unknown centre gives an empty text,
// while an unknown department still gives the centre's name followed by " - ".
QString desDescripcion(int cc, int dp)
{
    tbCCtos t;
    if (!t.Buscar(cc, 0)) return QString();
    const QString centro = t.ICDNOM;
    return centro + QStringLiteral(" - ") + (t.Buscar(cc, dp) ? t.ICDNOM : QString());
}

} // namespace

// The order matters: the grid and boxes are built first, then the payroll type is chosen, then the
// period is read, and only then is the first day set and loaded, since each step uses the result
// of the one before.
PRO_DESGLOSEDEPTO::PRO_DESGLOSEDEPTO(QWidget* parent) : VentanaDocumento(parent)
{
    setObjectName(QStringLiteral("PRO_DESGLOSEDEPTO"));
    setWindowTitle(QStringLiteral("Desglose por departamentos"));
    ui::Constructor b(this);
    // Titles and widths follow the order of the Col enum, one entry per column. A column added
    // there needs an entry in both arrays. The last two, with no title and no width, hold the
    // stored employee and the stored key.
    const char* const titulos[kColumnas] = {"Trab", "CL", "Nombre", "Horas lab. - Extras", "Horas", "Horas ext.", "Cc. Dp.", "Descripción",
                                            "Comentario", "Usuario", "F. mod.", "Reg.", "Modificado", "", ""};
    const int anchos[kColumnas] = {60, 30, 200, 110, 60, 60, 70, 180, 150, 100, 65, 40, 40, 0, 0};
    armar(b, kColumnas, titulos, anchos);
    nText2->setEnabledProperty(false);
    construirEdicion();
    b.terminar();
    resize(950, 600);
    RutinasAsistencia::KeyPress(this);

    const bool soloVigentes = RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID)) == 1;
    nCheck2->setValue(soloVigentes);
    nText2->setText(qlonglong(Usuario().USER_ID));
    // Takes the lowest type from 1 to 5 for which the user has a current period, and stays at 6
    // when none has one. With periods 0, 0 and 14 for types 1 to 3, the type becomes 3.
    m_tipo = 6;
    for (int t = 1; t <= 5; ++t) {
        if (Usuario().NOMINA_IPNO(t) > 0) {
            m_tipo = t;
            break;
        }
    }
    // The grid's employee box: the supervisor's employees, the active ones, the window's payroll type.
    QStringList partes;
    const QString sup = ConfigEmpresa().TIPOPERMISOS != 0 ? Usuario().PermisosSupevisoresEmpleados() : Usuario().PermisosSupevisores();
    if (!sup.trimmed().isEmpty()) partes << sup.trimmed();
    if (soloVigentes) partes << QStringLiteral("(nvigente = ") + Sql::SqlTrue() + QLatin1Char(')');
    // Type 3 limits NNOMI to 3000 to 3999. The range is added only next to a supervisor or
    // active-employee condition.
    if (!partes.isEmpty()) partes << QStringLiteral(" NNOMI BETWEEN %1 and %2").arg(m_tipo * 1000).arg(m_tipo * 1000 + 999);
    ntext1[1]->setFiltroUsuario(partes.join(QStringLiteral(" and ")));
    // Sets m_ini, which the next line puts in the day box; refill() then reads the day from that
    // box.
    setPeriodos();
    nText3->setText(m_ini);
    refill();

    connect(nBarra1, &nBarra::Primero, this, [this] { navegarDia(-2); });
    connect(nBarra1, &nBarra::Anterior, this, [this] { navegarDia(-1); });
    connect(nBarra1, &nBarra::Siguiente, this, [this] { navegarDia(1); });
    connect(nBarra1, &nBarra::Ultimo, this, [this] { navegarDia(2); });
    // The statement is emptied because GrabaChecada() does the storing itself, row by row. A
    // refused row turns into a cancel.
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& sql, int&, bool& cancel) {
        sql.clear();
        cancel = !GrabaChecada();
    });
    // The bar's own deletion is always cancelled, whatever the outcome, because borrarDocumento()
    // deletes and reloads by itself.
    connect(nBarra1, &nBarra::Baja, this, [this](bool& cancel) {
        cancel = true;
        borrarDocumento();
    });
    connect(nBarra1, &nBarra::Localizar, this, [this] {
        NOM_CAPTURA_INDUSTRIAL_FIND f(nGrid1, this);
        f.exec();
        QApplication::processEvents();
        nGrid1->setFocus();
    });
    // The breakdown verifier, on its own defaults.
    connect(nBarra1, &nBarra::Imprimir, this, [] { mEngine::OpenProgram(QStringLiteral("REP_DESGLOSEDEPTOS")); });
    // Insertion through the grid is refused; new rows come from the blank one that refill() leaves
    // at the end.
    connect(nGrid1, &nGrid::Insert, this, [](long&, bool& cancel) { cancel = true; });
    connect(nGrid1, &nGrid::Delete, this, [this](long& r, bool& cancel) {
        cancel = !borrarRenglon(r);
        if (!cancel) QTimer::singleShot(0, this, [this] { cuentaRegistros(); }); // once the grid has dropped the row
    });
    connect(nText3, &nText::Validar, this, [this](QVariant&, bool&) { refill(); });
    connect(nButton1[0], &nButton::Click, this, [this] { cambiarPeriodo(-1); });
    connect(nButton1[1], &nButton::Click, this, [this] { cambiarPeriodo(1); });
    connect(nButtonImportar, &nButton::Click, this, [this] { Frame3->setVisible(!Frame3->isVisible()); });
    connect(nButton7, &nButton::Click, this, [this] { IMPORTAR(); });
    connect(nButton2, &nButton::Click, this, [this] { reordenar(); });
    // Remembers the choice per user. The employee filter is built in the constructor from the
    // stored value, and this handler does not rebuild it.
    connect(nCheck2, &nCheck::Click, this, [this] {
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOV"), nCheck2->Value() ? QStringLiteral("1") : QStringLiteral("0"), Usuario().USER_ID);
    });
}

// The user's id serves as document number, which gives each user a separate document per period.
// The key is worked out afresh on each call, so it follows a change of period at once; a copy kept
// across cambiarPeriodo() would still point at the old one.
ClaveDocumento PRO_DESGLOSEDEPTO::clave() const
{
    return {ConfigEmpresa().IP_ANIO, m_tipo, Usuario().NOMINA_IPNO(m_tipo), long(Usuario().USER_ID)};
}

QDate PRO_DESGLOSEDEPTO::dia() const { return nText3->Text().toDate(); }

// Reads the name and the first and last day of the user's current period for m_tipo. Without a
// current period it warns and returns early, leaving caption and dates as they were.
void PRO_DESGLOSEDEPTO::setPeriodos()
{
    const int n = Usuario().NOMINA_IPNO(m_tipo);
    if (n <= 0) {
        kv::MsgBox(QStringLiteral("No ha indicado el período actual para las nóminas del tipo '") + RutinasAsistencia::NumPer2Str(m_tipo) +
                       QStringLiteral("'. Menú ") + kv::menu::ruta::IndicacionesPeriodo + QStringLiteral("."),
                   kv::vbExclamation);
        return;
    }
    tCatPeriodos p;
    int anio = 0;
    if (p.Buscar(m_tipo, n, anio, true)) nlblSemana->setCaption(p.IPNOM());
    m_ini = p.IPFECI();
    m_fin = p.IPFECF();
}

// Box numbers equal column numbers: boxes 1 to 9 edit ColTrab to ColComentario, and the row is
// copied into them by that index. Boxes 0 and 10 have no column in that range; focus reaching them
// abandons or finishes the row.
void PRO_DESGLOSEDEPTO::construirEdicion()
{
    armarEdicion();
    // CL, name, hours of the day and description come from lookups, so they cannot be typed.
    for (int i : {2, 3, 4, 8}) ntext1[i]->setEnabledProperty(false);
    ntext1[5]->setEdit(nText::numeros);
    ntext1[5]->setMaxLength(12.2);
    ntext1[5]->setEditPermiteCero(true);
    ntext1[6]->setEdit(nText::numeros);
    ntext1[6]->setMaxLength(10.2);
    ntext1[6]->setEditPermiteCero(true);
    ntext1[7]->setEdit(nText::Cuenta);
    ntext1[7]->setCuentaFormato(ConfigEmpresa().CCDP_FMTO);
    ntext1[9]->setMaxLength(200);

    connect(nGrid1, &nGrid::RowRequestEdit, this, [this](long& row, long&, bool&) {
        m_fila = row;
        for (int c = ColTrab; c <= ColComentario; ++c) ntext1[c]->setText(nGrid1->TextMatrix(row, c));
        // A new row below another employee's row starts with that employee.
        if (RutinasAsistencia::dval(ntext1[1]->Text().toString()) == 0 && row > 1 &&
            RutinasAsistencia::dval(nGrid1->TextMatrix(row - 1, ColTrab).toString()) > 0)
            ntext1[1]->setText(nGrid1->TextMatrix(row - 1, ColTrab));
    });
    connect(ntext1[1], &nText::Descripcion, this, [this](QString& d) { ntext1[3]->setText(QString(d).replace(QLatin1Char('/'), QLatin1Char(' '))); });
    connect(ntext1[1], &nText::Validar, this, [](QVariant& v, bool& cancel) { cancel = RutinasAsistencia::dval(v.toString()) == 0; });
    connect(ntext1[5], &nText::Validar, this, [this](QVariant& v, bool& cancel) { cancel = !validarHoras(5, RutinasAsistencia::dval(v.toString())); });
    connect(ntext1[6], &nText::Validar, this, [this](QVariant& v, bool& cancel) { cancel = !validarHoras(6, RutinasAsistencia::dval(v.toString())); });
    // The signal covers the whole application, hence the early return when no widget has focus or
    // no row is being edited. Passing this window as context ends the connection when it is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !nGrid1->isRowEdit()) return;
        int i = -1;
        // Focus may land on a widget inside a box rather than on the box itself, so ancestors are
        // checked as well.
        for (int k = 0; k <= 10; ++k)
            if (now == ntext1[k] || ntext1[k]->isAncestorOf(now)) i = k;
        switch (i) {
        case 0:
            nGrid1->CancelEdit();
            nGrid1->setFocus(Qt::OtherFocusReason);
            break;
        case 3:
            // Reaching the name box with no employee ends the entry: the edit is dropped, pending
            // rows are saved, and the grid moves to its last row. A row is added only if the last
            // one already has an employee, so blank rows do not pile up.
            if (RutinasAsistencia::dval(ntext1[1]->Text().toString()) == 0) {
                nGrid1->CancelEdit();
                if (nBarra1->Modificado()) GrabaChecada();
                if (RutinasAsistencia::dval(nGrid1->TextMatrix(nGrid1->Rows(), ColTrab).toString()) > 0) nGrid1->setRows(nGrid1->Rows() + 1);
                nGrid1->setRow(nGrid1->Rows());
                nGrid1->setFocus(Qt::OtherFocusReason);
            }
            break;
        case 5: {
            // Entering the hours box reads the employee's hours for the day again. This must
            // happen before validation, because validarHoras() takes its limits from the text put
            // in box 4 here.
            const auto h = DesgloseDepto::horasDia(long(RutinasAsistencia::dval(ntext1[1]->Text().toString())), dia());
            if (h.hayDia) ntext1[2]->setText(h.ncl);
            ntext1[4]->setText(h.texto());
            break;
        }
        case 9:
            // Past the account box, the typed account is split into centre and department to show
            // their names. When the centre is unknown, the description already in the box stays.
            if (!ntext1[7]->Text().toString().trimmed().isEmpty()) {
                const QString t = ntext1[7]->Text().toString().trimmed();
                const QString d = desDescripcion(int(RutinasAsistencia::dval(RutinasAsistencia::GetCuenta(t, 1))),
                                                 int(RutinasAsistencia::dval(RutinasAsistencia::GetCuenta(t, 2))));
                if (!d.isEmpty()) ntext1[8]->setText(d);
                NewModule::Beep();
            }
            break;
        case 10: terminarRenglon(); break;
        default: break;
        }
    });
}

// Adds up one column over the grid rows of an employee, unsaved rows included. With 3 and 2 hours
// in two rows and the second excluded, the result is 3.
double PRO_DESGLOSEDEPTO::getHoras(long empleado, long excluida, int columna) const
{
    double s = 0;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (r != excluida && long(RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColTrab).toString())) == empleado)
            s += RutinasAsistencia::dval(nGrid1->TextMatrix(r, columna).toString());
    return s;
}

// Checks that the employee's rows together do not exceed the day. With 8 hours worked, 5 in other
// rows and 4 typed, 9 is over the limit and the message reports an excess of 1; typing 3 reaches
// exactly 8 and passes.
bool PRO_DESGLOSEDEPTO::validarHoras(int caja, double v)
{
    // No overtime needs no check, so a row without any passes even when the day has none.
    if (caja == 6 && v <= 0) return true;
    double trabajadas = 0, extras = 0;
    desSplit(ntext1[4]->Text().toString(), trabajadas, extras);
    const long emp = long(RutinasAsistencia::dval(ntext1[1]->Text().toString()));
    const double tope = caja == 5 ? trabajadas : extras;
    if (tope <= 0) {
        kv::MsgBox(caja == 5 ? QStringLiteral("El trabajador no tiene tiempo laborado, favor de verificar.")
                             : QStringLiteral("El trabajador no tiene horas extras laboradas, favor de verificar."),
                   kv::vbInformation);
        return false;
    }
    // The row being edited is left out because its cell may still hold the old figure; the typed
    // value is added in its place.
    const double s = getHoras(emp, nGrid1->Row(), caja == 5 ? ColHoras : ColExtras);
    if (tope < s + v) {
        kv::MsgBox((caja == 5 ? QStringLiteral("Está desglosando más horas de las laboradas por el trabajador, se excede por ")
                              : QStringLiteral("Está desglosando más horas extras de las laboradas por el trabajador, se excede por ")) +
                       QString::number(std::fabs(tope - (s + v))) + QStringLiteral(" horas."),
                   kv::vbInformation);
        return false;
    }
    return true;
}

void PRO_DESGLOSEDEPTO::refill()
{
    nGrid1->Clear();
    nGrid1->setRows(1);
    nlblUserMod->setCaption(QString());
    const QList<RenglonDesglose> filas = DesgloseDepto(clave()).leer(dia());
    // One row more than was read, so there is a blank line for a new entry: 3 stored rows give 4
    // grid rows, and an empty day gives 1.
    nGrid1->setRows(filas.size() + 1);
    long r = 0;
    for (const RenglonDesglose& f : filas) {
        ++r;
        nGrid1->setTextMatrix(r, ColTrab, qlonglong(f.empleado));
        nGrid1->setTextMatrix(r, ColCL, f.dia.ncl);
        nGrid1->setTextMatrix(r, ColNombre, f.nombre);
        nGrid1->setTextMatrix(r, ColHorasDia, f.dia.texto());
        nGrid1->setTextMatrix(r, ColHoras, f.horas);
        nGrid1->setTextMatrix(r, ColExtras, f.extras);
        nGrid1->setTextMatrix(r, ColCcDp, desCcDp(f.cc, f.dp));
        nGrid1->setTextMatrix(r, ColDescripcion, desDescripcion(f.cc, f.dp));
        nGrid1->setTextMatrix(r, ColComentario, f.comentario);
        nGrid1->setTextMatrix(r, ColUsuario, f.usuario);
        nGrid1->setTextMatrix(r, ColFMod, f.modificado);
        nGrid1->setTextMatrix(r, ColReg, qlonglong(f.consecutivo));
        nGrid1->setTextMatrix(r, ColModificado, 0);
        // Employee and key as stored, kept apart from the visible cells so that saving or deleting
        // can refer to the stored row after the employee has been edited.
        nGrid1->setTextMatrix(r, ColTrabGuardado, qlonglong(f.empleadoGuardado));
        nGrid1->setTextMatrix(r, ColGuardadoEn, desPeriodo(f.guardadoEn));
    }
    nGrid1->setRow(1);
    nLabel4_2->setCaption(QString::number(filas.size()));
    nBarra1->setModificado(false);
}

// Stores the marked rows one at a time. A refused row does not stop the others: the loop goes on
// and the result is false, so part of the grid may already be stored when this fails.
bool PRO_DESGLOSEDEPTO::GrabaChecada()
{
    const DesgloseDepto doc(clave());
    bool ok = true;
    for (long r = 1; r <= nGrid1->Rows(); ++r) {
        if (RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColModificado).toString()) != 1) continue;
        RenglonDesglose f;
        f.empleado = long(RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColTrab).toString()));
        // A marked row with no employee or no user is passed over without a message and does not
        // make the result false.
        if (f.empleado <= 0 || nGrid1->TextMatrix(r, ColUsuario).toString().trimmed().isEmpty()) continue;
        f.horas = RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColHoras).toString());
        f.extras = RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColExtras).toString());
        const QString ccdp = nGrid1->TextMatrix(r, ColCcDp).toString().trimmed();
        // The hours go to a cost centre and department: a row with none (an account typed only in
        // part is given back empty) is not stored as cost centre 0 without a word.
        if (ccdp.isEmpty()) {
            kv::MsgBox(QStringLiteral("El renglón del trabajador %1 no tiene centro de costos y departamento (Cc. Dp.), favor de verificar.")
                           .arg(f.empleado),
                       kv::vbInformation);
            ok = false;
            continue;
        }
        f.cc = int(RutinasAsistencia::dval(RutinasAsistencia::GetCuenta(ccdp, 1)));
        f.dp = int(RutinasAsistencia::dval(RutinasAsistencia::GetCuenta(ccdp, 2)));
        f.comentario = nGrid1->TextMatrix(r, ColComentario).toString();
        f.consecutivo = long(RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColReg).toString()));
        f.empleadoGuardado = long(RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColTrabGuardado).toString()));
        f.guardadoEn = desPeriodo(nGrid1->TextMatrix(r, ColGuardadoEn).toString());
        // The day's hours are taken back from the displayed text, the same figures the boxes were
        // checked against.
        desSplit(nGrid1->TextMatrix(r, ColHorasDia).toString(), f.dia.trabajadas, f.dia.extras);
        if (!doc.guardar(f, dia(), Usuario().USER_ID)) {
            ok = false;
            continue;
        }
        for (int c = ColTrab; c <= ColComentario; ++c) nGrid1->setCellModificado(r, c, false);
        // The number, employee and key that f holds after saving go back to the hidden cells,
        // because the next save or deletion of this row reads them from there.
        nGrid1->setTextMatrix(r, ColReg, qlonglong(f.consecutivo));
        nGrid1->setTextMatrix(r, ColTrabGuardado, qlonglong(f.empleadoGuardado));
        nGrid1->setTextMatrix(r, ColGuardadoEn, desPeriodo(f.guardadoEn));
        nGrid1->setTextMatrix(r, ColDescripcion, desDescripcion(f.cc, f.dp));
        nGrid1->setTextMatrix(r, ColModificado, 0);
    }
    // Rows refused keep their mark and the bar stays modified.
    if (ok) nBarra1->setModificado(false);
    cuentaRegistros();
    return ok;
}

// Returns true only when the deletion went through, which is what lets the grid drop the row. A
// row with neither employee nor hours is refused before asking, and the confirmation comes before
// the authorising key.
bool PRO_DESGLOSEDEPTO::borrarRenglon(long r)
{
    if (RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColTrab).toString()) == 0 &&
        RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColHoras).toString()) == 0)
        return false;
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion | 256, QStringLiteral("Borrar")) == kv::vbCancel) {
        nGrid1->setFocus();
        return false;
    }
    if (!PRO_CAPPRENOMINA::autorizaBorrado()) return false;
    RenglonDesglose f;
    // Deletes under the employee the row was stored with, since the visible one may have been
    // changed without saving. A row with no stored employee falls back to the visible one.
    f.empleado = f.empleadoGuardado = long(RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColTrabGuardado).toString()));
    if (f.empleadoGuardado <= 0) f.empleado = f.empleadoGuardado = long(RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColTrab).toString()));
    f.consecutivo = long(RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColReg).toString()));
    f.guardadoEn = desPeriodo(nGrid1->TextMatrix(r, ColGuardadoEn).toString());
    const bool ok = DesgloseDepto(clave()).borrar(f, dia(), Usuario().USER_ID);
    nGrid1->setFocus();
    return ok;
}

bool PRO_DESGLOSEDEPTO::borrarDocumento()
{
    if (!PRO_CAPPRENOMINA::autorizaBorrado()) return false;
    // Zero deleted rows still counts as success; only a negative result is a failure. The grid is
    // reloaded in both cases.
    const bool ok = DesgloseDepto(clave()).borrarDocumento(Usuario().USER_ID) >= 0;
    refill();
    return ok;
}

// Moves the day and holds it within the period. In a period from the 1st to the 15th, the next day
// after the 15th gives the 16th, which is brought back to the 15th. A missing period limit is not
// applied.
void PRO_DESGLOSEDEPTO::navegarDia(int sentido)
{
    QDate d = dia();
    if (sentido == -2) d = m_ini;
    else if (sentido == 2) d = m_fin;
    else if (d.isValid()) d = d.addDays(sentido);
    if (m_ini.isValid() && d < m_ini) d = m_ini;
    if (m_fin.isValid() && d > m_fin) d = m_fin;
    nText3->setText(d);
    refill();
}

void PRO_DESGLOSEDEPTO::cambiarPeriodo(int sentido)
{
    // The new number is kept in the user's settings, where clave() and setPeriodos() read it, so
    // it has to be set first. It does not go below 1: from period 1, a step of -1 gives 0 and is
    // raised to 1.
    Usuario().SET_IPNO(m_tipo, std::max(1, Usuario().NOMINA_IPNO(m_tipo) + sentido));
    setPeriodos();
    nText3->setText(m_ini);
    refill();
}

void PRO_DESGLOSEDEPTO::reordenar()
{
    const bool ok = DesgloseDepto(clave()).reordenar();
    // Reloaded even after a failure, so the grid shows the numbers as stored; the closing message
    // appears only on success.
    refill();
    if (ok) kv::MsgBox(QStringLiteral("El proceso finalizó."), kv::vbInformation);
}

void PRO_DESGLOSEDEPTO::IMPORTAR()
{
    const DesgloseDepto doc(clave());
    const int usuario = Usuario().USER_ID;
    // The callback holds doc and usuario by reference, so it may run only until this method
    // returns. The key is taken once, and thus the imported rows share one period and document.
    importarHoja(kDesModulo, [&](const kv::payroll::RenglonHoja& r) { return doc.importar(r, usuario); });
}

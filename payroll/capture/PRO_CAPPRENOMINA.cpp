/*
 * Captures the payroll movements of one numbered document in a grid. clave() joins the company's
 * year, the payroll type, the user's current period of that type and the number in nText2, and the
 * reads and writes of movements go through a DocumentoPrenomina built on that key. Refill loads
 * the document and leaves a blank last row for capture; GrabaChecada writes the rows marked in
 * ColModificado. Changing the period, typing a number, navigating, reordering or deleting the
 * document all end in Refill, which replaces the grid's contents.
 */
#include "payroll/capture/PRO_CAPPRENOMINA.h"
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
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/UT_PWNOCUENTA.h"
#include "core/mEngine.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "core/ui/KeyPress.h"
#include "payroll/capture/NOM_CAPTURA_INDUSTRIAL_FIND.h"

#include <QApplication>
#include <QTimer>

using kv::payroll::ClaveDocumento;
using kv::payroll::DocumentoPrenomina;
using kv::payroll::MovimientoPrenomina;

namespace {

// Passed to the queries and to the sheet import as the place they run from; it differs from the
// window's object name.
const QString kCapModulo = QStringLiteral("PRO_CAPAUS");

// One period record shared by the code of this file and built on first use, not at program start.
// setPeriodos places it on the current period; the print action and documentoTecleado then read
// its dates, so they depend on that call having come before.
tCatPeriodos& capPeriodos()
{
    static tCatPeriodos p;
    return p;
}

} // namespace

// armar comes before everything that uses the bar, the grid and the boxes it provides. The type
// and its period are then settled before Refill, since the key of the document depends on both.
PRO_CAPPRENOMINA::PRO_CAPPRENOMINA(QWidget* parent) : VentanaDocumento(parent)
{
    setObjectName(QStringLiteral("PRO_CAPPRENOMINA"));
    setWindowTitle(QStringLiteral("Captura de movimientos prenomina"));
    ui::Constructor b(this);
    ntxtEmpCve = b.texto(this, {"ntxtEmpCve", nText::Catalogos, "Núm. empleado :", 1500, 0, 0, 2800, 9});
    ntxtEmpCve->setCatalogo(QStringLiteral("EMPLEADOS"));
    slblNombre = b.etiqueta(this, {"slblNombre", "", 0, 0, 4000});
    const char* const titulos[kColumnas] = {"Trab", "CL", "Nombre", "Conc.", "Concepto", "Dias/Impo", "Inicio", "Observaciones", "Oficio",
                                            "Usuario", "F. mod.", "Reg.", "Modificado", "", ""};
    const int anchos[kColumnas] = {60, 30, 220, 40, 150, 80, 80, 150, 150, 100, 65, 40, 40, 0, 0};
    armar(b, kColumnas, titulos, anchos, ntxtEmpCve, slblNombre);
    construirEdicion();
    b.terminar();
    resize(900, 600);
    RutinasAsistencia::KeyPress(this);

    // Opening: active-only navigation as the user left it, his employees only.
    const bool soloVigentes = RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID)) == 1;
    nCheck2->setValue(soloVigentes);
    QString filtro = Usuario().PermisosSupevisores().trimmed();
    // The user's permissions may be empty, and then the condition must stand without a leading
    // And. With permissions P the filter reads P And (nvigente = ...).
    if (soloVigentes)
        filtro = filtro.isEmpty() ? QStringLiteral(" (nvigente = ") + Sql::SqlTrue() + QStringLiteral(") ")
                                  : filtro + QStringLiteral(" And (nvigente = ") + Sql::SqlTrue() + QStringLiteral(") ");
    ntxtEmpCve->setFiltroUsuario(filtro);
    // The box of the row takes the permissions alone, so a movement can be captured for an
    // employee who is no longer current even when navigation is limited to current ones.
    ntext1[1]->setFiltroUsuario(Usuario().PermisosSupevisores());
    nText2->setText(QStringLiteral("1"));
    // The lowest type from 1 to 5 with a current period wins: with periods for 2 and 4 it is 2.
    // Type 6 remains when none of them has one, and setPeriodos warns if 6 has none either.
    m_tipo = 6;
    for (int t = 1; t <= 5; ++t) {
        if (Usuario().NOMINA_IPNO(t) > 0) {
            m_tipo = t;
            break;
        }
    }
    // setPeriodos expects a payroll code and divides it by 1000, so the type is scaled up here.
    setPeriodos(m_tipo * 1000);
    Refill(1);

    connect(nBarra1, &nBarra::Primero, this, [this] { navegar(-2); });
    connect(nBarra1, &nBarra::Anterior, this, [this] { navegar(-1); });
    connect(nBarra1, &nBarra::Siguiente, this, [this] { navegar(1); });
    connect(nBarra1, &nBarra::Ultimo, this, [this] { navegar(2); });
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& sql, int&, bool& cancel) {
        // GrabaChecada writes the rows itself, so the bar gets no statement, only whether to
        // cancel.
        sql.clear();
        cancel = !GrabaChecada();
    });
    connect(nBarra1, &nBarra::Baja, this, [this](bool& cancel) {
        cancel = true; // the window deletes itself
        borrarDocumento();
    });
    connect(nBarra1, &nBarra::Localizar, this, [this] {
        NOM_CAPTURA_INDUSTRIAL_FIND f(nGrid1, this);
        f.exec();
        // Lets the events left by the closed dialog be handled before the grid takes the focus.
        QApplication::processEvents();
        nGrid1->setFocus();
    });
    connect(nBarra1, &nBarra::Imprimir, this, [this] {
        // The special-permit verifier, for the period's dates.
        mEngine::OpenProgram(QStringLiteral("REP_INCIDENCIAS"),
                             {{QStringLiteral("stxt(8)"), capPeriodos().IPFECI()}, {QStringLiteral("stxt(9)"), capPeriodos().IPFECF()}},
                             QStringLiteral("Verificador de permisos especiales"));
    });
    // Rows are not inserted between others; a new movement goes in the blank last row.
    connect(nGrid1, &nGrid::Insert, this, [](long&, bool& cancel) { cancel = true; });
    connect(nGrid1, &nGrid::Delete, this, [this](long& r, bool& cancel) {
        cancel = !borrarRenglon(r);
        if (!cancel) QTimer::singleShot(0, this, [this] { cuentaRegistros(); }); // once the grid has dropped the row
    });
    connect(nGrid1, &nGrid::Click, this, [this](long&) {
        const long r = nGrid1->Row();
        if (RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColUsuario).toString()) > 0)
            nlblUserMod->setCaption(QStringLiteral("Usuario: ") + nGrid1->TextMatrix(r, ColUsuario).toString() + QStringLiteral(" Modificado: ") +
                                    nGrid1->TextMatrix(r, ColFMod).toString());
        else
            nlblUserMod->setCaption(QString());
    });
    connect(nText2, &nText::Validar, this, [this](QVariant&, bool&) { documentoTecleado(); });
    connect(ntxtEmpCve, &nText::Validar, this, [this](QVariant& v, bool&) {
        const long e = long(RutinasAsistencia::dval(v.toString()));
        presentaFoto(e > 0 ? e : 0);
    });
    connect(ntxtEmpCve, &nText::Descripcion, this, [this](QString& d) {
        if (!d.isEmpty()) slblNombre->setCaption(QString(d).replace(QLatin1Char('/'), QLatin1Char(' ')));
    });
    connect(nButton1[0], &nButton::Click, this, [this] { cambiarPeriodo(-1); });
    connect(nButton1[1], &nButton::Click, this, [this] { cambiarPeriodo(1); });
    connect(nButtonImportar, &nButton::Click, this, [this] { Frame3->setVisible(!Frame3->isVisible()); });
    connect(nButton7, &nButton::Click, this, [this] { IMPORTAR(); });
    connect(nButton2, &nButton::Click, this, [this] { reordenar(); });
    connect(nCheck2, &nCheck::Click, this, [this] {
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOV"), nCheck2->Value() ? QStringLiteral("1") : QStringLiteral("0"), Usuario().USER_ID);
    });
}

// Worked out at each call from the present state, not kept. After SET_IPNO or a change in nText2
// the next call names another document, so both must be set before a Refill. An empty number box
// gives document 0.
ClaveDocumento PRO_CAPPRENOMINA::clave() const
{
    return {ConfigEmpresa().IP_ANIO, m_tipo, Usuario().NOMINA_IPNO(m_tipo), long(RutinasAsistencia::dval(nText2->Text().toString()))};
}

// Sets up the boxes that armarEdicion provides. Boxes 1 to 9 have the same numbers as the columns
// ColTrab to ColOficio; 0 and 10 are the ends that cancel or finish the row.
void PRO_CAPPRENOMINA::construirEdicion()
{
    armarEdicion();
    ntext1[1]->setMaxLength(10);
    ntext1[2]->setEnabledProperty(false);
    ntext1[3]->setEnabledProperty(false);
    ntext1[4]->setEdit(nText::Catalogos);
    ntext1[4]->setCatalogo(QStringLiteral("MOVIMIENTOS"));
    ntext1[4]->setCatRestriccion(QStringLiteral("TIPOMOV = 6"));
    ntext1[5]->setEnabledProperty(false);
    ntext1[6]->setEdit(nText::numeros);
    ntext1[6]->setMaxLength(10.2);
    ntext1[6]->setEditPermiteCero(true);
    ntext1[7]->setEdit(nText::fecha);
    ntext1[8]->setMaxLength(200);
    ntext1[9]->setMaxLength(200);

    connect(nGrid1, &nGrid::RowRequestEdit, this, [this](long& row, long&, bool&) {
        m_fila = row;
        // Box and column share the index, so moving a column within this range also means moving
        // its box and the cases below.
        for (int c = ColTrab; c <= ColOficio; ++c) ntext1[c]->setText(nGrid1->TextMatrix(row, c));
    });
    connect(ntext1[1], &nText::Descripcion, this, [this](QString& d) { ntext1[3]->setText(QString(d).replace(QLatin1Char('/'), QLatin1Char(' '))); });
    connect(ntext1[4], &nText::Descripcion, this, [this](QString& d) { ntext1[5]->setText(d); });
    // Each case runs when the focus enters a box, once the one before has been left. An index of
    // -1 means a widget outside the row. A null now, when the program loses the focus, is ignored
    // so that switching programs does not end the capture.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !nGrid1->isRowEdit()) return;
        int i = -1;
        for (int k = 0; k <= 10; ++k)
            if (now == ntext1[k] || ntext1[k]->isAncestorOf(now)) i = k;
        const kv::sql::Donde donde(kCapModulo, QStringLiteral("nText1_GotFocus"));
        switch (i) {
        case 0:
            nGrid1->CancelEdit();
            nGrid1->setFocus(Qt::OtherFocusReason);
            break;
        case 3:
            if (RutinasAsistencia::dval(ntext1[1]->Text().toString()) == 0) {
                // An empty employee ends the capture: what awaits saving is saved.
                nGrid1->CancelEdit();
                if (nBarra1->Modificado()) GrabaChecada();
                // The grid must end in a blank row to capture in: one is added only if the last
                // row already has an employee, and the cursor is then placed on the last.
                if (RutinasAsistencia::dval(nGrid1->TextMatrix(nGrid1->Rows(), ColTrab).toString()) > 0) nGrid1->setRows(nGrid1->Rows() + 1);
                nGrid1->setRow(nGrid1->Rows());
                nGrid1->setFocus(Qt::OtherFocusReason);
            }
            break;
        case 4:
            // Looked up only when the box is empty, so a value already in the row is kept.
            if (ntext1[2]->Text().toString().isEmpty()) {
                const QVariant d = kv::sql::escalar(QStringLiteral("SELECT NDISP1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                                    {qlonglong(RutinasAsistencia::dval(ntext1[1]->Text().toString()))}, donde);
                if (d.isValid()) ntext1[2]->setText(d.toString());
            }
            break;
        case 7:
            // A date in the window's own box takes the place of the row's date each time this box
            // is entered; documentoTecleado fills it for documents above 100.
            if (nText3->Text().toDate().isValid()) ntext1[7]->setText(nText3->Text());
            break;
        case 10: terminarRenglon(); break;
        default: break;
        }
    });
}

// Gathers a grid row for saving or deleting. The stored employee and concept travel beside the
// current ones: if a row stored for employee 15 is changed to 18, empleado is 18 and
// empleadoGuardado is 15. The user is the one in session, not the one shown in the row.
MovimientoPrenomina PRO_CAPPRENOMINA::renglon(long r) const
{
    MovimientoPrenomina m;
    const auto num = [&](int c) { return RutinasAsistencia::dval(nGrid1->TextMatrix(r, c).toString()); };
    m.empleado = long(num(ColTrab));
    m.concepto = int(num(ColConc));
    m.unidades = num(ColUnidades);
    m.inicio = nGrid1->TextMatrix(r, ColInicio).toDate();
    // The cell may hold a date or typed text. Text in day/month/year form is not read by toDate,
    // so it is parsed here: 05/03/2024 is 5 March. If both fail the date stays invalid.
    if (!m.inicio.isValid()) m.inicio = QDate::fromString(nGrid1->TextMatrix(r, ColInicio).toString(), QStringLiteral("dd/MM/yyyy"));
    m.comentario = nGrid1->TextMatrix(r, ColObs).toString();
    m.oficio = nGrid1->TextMatrix(r, ColOficio).toString();
    m.consecutivo = long(num(ColReg));
    m.empleadoGuardado = long(num(ColTrabGuardado));
    m.conceptoGuardado = int(num(ColConcGuardado));
    m.usuario = Usuario().USER_ID;
    return m;
}

// Writes the marked rows of one document. A row that is refused does not stop the rest: it keeps
// its mark, so the next save tries it again, and the result is false.
bool PRO_CAPPRENOMINA::GrabaChecada()
{
    const DocumentoPrenomina doc(clave());
    bool ok = true;
    for (long r = 1; r <= nGrid1->Rows(); ++r) {
        if (RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColModificado).toString()) != 1) continue;
        MovimientoPrenomina m = renglon(r);
        // Rows without an employee, a concept or a user are passed over and not written, which
        // covers the blank capture row.
        if (m.empleado <= 0 || m.concepto <= 0 || nGrid1->TextMatrix(r, ColUsuario).toString().trimmed().isEmpty()) continue;
        // Only employees the user may handle are written.
        kv::FiltroEmpleados filtro;
        filtro.setEmpleado(m.empleado);
        // The filter joins the user's rights with this employee; no value back means that he is
        // outside them, whatever was typed in the row.
        if (!kv::sql::escalar(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS]") + filtro.where(), filtro.valores(),
                              kv::sql::Donde(kCapModulo, QStringLiteral("GrabaChecada")))
                 .isValid()) {
            kv::MsgBox(QStringLiteral("No tiene permisos para modificar datos del trabajador %1.").arg(m.empleado), kv::vbExclamation);
            ok = false;
            continue;
        }
        if (!doc.guardar(m)) {
            ok = false;
            continue;
        }
        for (int c = ColCL; c <= ColOficio; ++c) nGrid1->setCellModificado(r, c, false);
        // The consecutive and the stored employee and concept go back to the grid, because renglon
        // reads them from there on the next save or deletion of this row.
        nGrid1->setTextMatrix(r, ColReg, qlonglong(m.consecutivo));
        nGrid1->setTextMatrix(r, ColTrabGuardado, qlonglong(m.empleadoGuardado));
        nGrid1->setTextMatrix(r, ColConcGuardado, m.conceptoGuardado);
        nGrid1->setTextMatrix(r, ColModificado, 0);
    }
    // Kept modified while a row was refused, so that the bar still offers to save.
    if (ok) nBarra1->setModificado(false);
    cuentaRegistros();
    return ok;
}

// Takes a payroll code whose thousands are the type: 3015 gives 3. Codes from 0 to 999 give type
// 0, an employee without a payroll, which warns and empties the grid. It changes the caption and
// the shared period record, not m_tipo or the document.
void PRO_CAPPRENOMINA::setPeriodos(int codigo)
{
    const int t = codigo / 1000;
    if (t < 0) return;
    if (t == 0) {
        kv::MsgBox(QStringLiteral("El empleado no tiene nómina asignada. Por favor verifique el catálogo de empleados."), kv::vbExclamation);
        nGrid1->Clear();
        presentaFoto(long(RutinasAsistencia::dval(ntxtEmpCve->Text().toString())));
        return;
    }
    const int n = Usuario().NOMINA_IPNO(t);
    // Without a current period it stops here, and the caption and the shared period stay as they
    // were.
    if (n <= 0) {
        kv::MsgBox(QStringLiteral("No ha indicado el período actual para las nóminas del tipo '") + RutinasAsistencia::NumPer2Str(t) +
                       QStringLiteral("'. Menú ") + kv::menu::ruta::IndicacionesPeriodo + QStringLiteral("."),
                   kv::vbExclamation);
        return;
    }
    int anio = 0;
    if (capPeriodos().Buscar(t, n, anio, true)) nlblSemana->setCaption(capPeriodos().IPNOM());
}

// Empties every cell, the hidden ones too, so that the row reads as employee 0 and GrabaChecada
// and borrarRenglon pass over it.
void PRO_CAPPRENOMINA::nuevoRenglon(long r)
{
    for (int c = 1; c <= kColumnas; ++c) nGrid1->setTextMatrix(r, c, QVariant());
}

// Loads a document and drops whatever was not saved. With 12 movements stored the grid gets 13
// rows, the last one blank, and the count shows 12.
void PRO_CAPPRENOMINA::Refill(long documento)
{
    // Must come first, since clave() takes the document number from this box.
    nText2->setText(qlonglong(documento));
    nGrid1->Clear();
    nGrid1->setRows(1);
    nlblUserMod->setCaption(QString());
    // Without a current period there is no document to read; one row is left and the count is 0.
    if (Usuario().NOMINA_IPNO(m_tipo) <= 0) {
        nLabel4_2->setCaption(QStringLiteral("0"));
        return;
    }
    const QList<MovimientoPrenomina> filas = DocumentoPrenomina(clave()).leer();
    nGrid1->setRows(filas.size() + 1);
    long r = 0;
    for (const MovimientoPrenomina& m : filas) {
        ++r;
        nGrid1->setTextMatrix(r, ColTrab, qlonglong(m.empleado));
        nGrid1->setTextMatrix(r, ColCL, m.disp1);
        nGrid1->setTextMatrix(r, ColNombre, m.nombre);
        nGrid1->setTextMatrix(r, ColConc, m.concepto);
        nGrid1->setTextMatrix(r, ColConcepto, m.nombreConcepto);
        nGrid1->setTextMatrix(r, ColUnidades, m.unidades);
        nGrid1->setTextMatrix(r, ColInicio, m.inicio.isValid() ? QVariant(m.inicio) : QVariant());
        nGrid1->setTextMatrix(r, ColObs, m.comentario);
        nGrid1->setTextMatrix(r, ColOficio, m.oficio);
        nGrid1->setTextMatrix(r, ColUsuario, m.usuario);
        nGrid1->setTextMatrix(r, ColFMod, m.modificado);
        nGrid1->setTextMatrix(r, ColReg, qlonglong(m.consecutivo));
        nGrid1->setTextMatrix(r, ColModificado, 0);
        // The employee and concept as stored, kept apart from the editable cells so that a later
        // change can still tell the stored movement.
        nGrid1->setTextMatrix(r, ColTrabGuardado, qlonglong(m.empleadoGuardado));
        nGrid1->setTextMatrix(r, ColConcGuardado, m.conceptoGuardado);
    }
    nuevoRenglon(nGrid1->Rows());
    nGrid1->setRow(1);
    nLabel4_2->setCaption(QString::number(filas.size()));
    // Last, so that filling the grid does not leave the bar with something to save.
    nBarra1->setModificado(false);
}

// Numbers above 100 also carry a day: 115 means day 15 of the month in which the period starts.
// The day is capped at the last of that month, so 131 in April gives the 30th. Up to 100 the date
// box is left alone.
void PRO_CAPPRENOMINA::documentoTecleado()
{
    const long v = long(RutinasAsistencia::dval(nText2->Text().toString()));
    Refill(v);
    if (v > 100) {
        const QDate ini = capPeriodos().IPFECI();
        if (ini.isValid()) {
            const int dia = std::min(int(v - 100), RutinasAsistencia::DiaUltimo(ini));
            nText3->setText(QDate(ini.year(), ini.month(), dia));
        }
    }
}

// Stores the new number as the user's current period, which is where clave() reads it, and then
// reloads the same document number there. It does not go below 1, so going back from 1 stays on 1.
void PRO_CAPPRENOMINA::cambiarPeriodo(int sentido)
{
    const int n = std::max(1, Usuario().NOMINA_IPNO(m_tipo) + sentido);
    Usuario().SET_IPNO(m_tipo, n);
    setPeriodos(m_tipo * 1000);
    Refill(long(RutinasAsistencia::dval(nText2->Text().toString())));
}

// Goes by the movements stored for the period, so numbers without rows are skipped. With documents
// 1, 4 and 7 and 4 on screen, 1 gives 7 and -1 gives 1; -2 and 2 go to the lowest and highest.
void PRO_CAPPRENOMINA::navegar(int sentido)
{
    const ClaveDocumento k = clave();
    QString sql = QStringLiteral("SELECT DOCUMENTO FROM [Movimientos Prenomina] WHERE IPTIPO = ? AND IPNO = ? AND IPYEAR = ?");
    QVariantList v{k.tipo, k.numero, k.anio};
    if (sentido == -1 || sentido == 1) {
        sql += sentido < 0 ? QStringLiteral(" AND DOCUMENTO < ?") : QStringLiteral(" AND DOCUMENTO > ?");
        v << qlonglong(k.documento);
    }
    sql += (sentido == -2 || sentido == 1) ? QStringLiteral(" ORDER BY DOCUMENTO ASC") : QStringLiteral(" ORDER BY DOCUMENTO DESC");
    const QVariant d = kv::sql::escalar(sql, v, kv::sql::Donde(kCapModulo, QStringLiteral("SQL_Encuentra")));
    // No row, or document 0, leaves the present document on screen with a beep.
    if (!d.isValid() || d.toLongLong() == 0) {
        NewModule::Beep();
        return;
    }
    Refill(long(d.toLongLong()));
}

// Decides whether a deletion may go on. Users below 20 and user 24 pass at once, and so does
// everyone while 24 has no key; any other user must type the key of 24. Cancelling refuses without
// a message.
bool PRO_CAPPRENOMINA::autorizaBorrado()
{
    const int u = Usuario().USER_ID;
    if (u < 20 || u == 24 || !tUsuarios::TieneClave(24)) return true;
    bool cancel = false;
    const QString tecleada = UT_PWNOCUENTA::Doit(cancel);
    if (cancel) return false;
    if (!tUsuarios::VerificaClave(24, tecleada)) {
        kv::MsgBox(QStringLiteral("La clave es incorrecta."), kv::vbExclamation, QStringLiteral("Kronvale"));
        return false;
    }
    return true;
}

// Returns true only when the movement was deleted, since the grid drops the row on that answer.
// The order is confirmation first, then the key. A row with neither employee nor concept holds
// nothing to delete.
bool PRO_CAPPRENOMINA::borrarRenglon(long r)
{
    if (RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColTrab).toString()) == 0 &&
        RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColConc).toString()) == 0)
        return false;
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion | 256, QStringLiteral("Borrar")) == kv::vbCancel) {
        nGrid1->setFocus();
        return false;
    }
    if (!autorizaBorrado()) return false;
    const bool ok = DocumentoPrenomina(clave()).borrar(renglon(r));
    nGrid1->setFocus();
    return ok;
}

bool PRO_CAPPRENOMINA::borrarDocumento()
{
    // The whole document needs the same key as one of its rows.
    if (!autorizaBorrado()) return false;
    // A result of 0 or more counts as done, so a document without rows is not a failure.
    const bool ok = DocumentoPrenomina(clave()).borrarDocumento() >= 0;
    // Read again in both cases, so the grid shows what is really left.
    Refill(clave().documento);
    return ok;
}

// Works on the stored movements, so the grid is read again afterwards even when it fails; the
// closing message appears only on success.
void PRO_CAPPRENOMINA::reordenar()
{
    const bool ok = DocumentoPrenomina(clave()).reordenar();
    Refill(clave().documento);
    if (ok) kv::MsgBox(QStringLiteral("El proceso finalizó."), kv::vbInformation);
}

// The key and the user are taken once before the sheet is read, so each row goes to the same
// document. The function handed over uses both by reference and must not outlive this call.
void PRO_CAPPRENOMINA::IMPORTAR()
{
    const DocumentoPrenomina doc(clave());
    const int usuario = Usuario().USER_ID;
    importarHoja(kCapModulo, [&](const kv::payroll::RenglonHoja& r) { return doc.importar(r, usuario); });
}

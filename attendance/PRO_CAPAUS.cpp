/*
 * Edits one employee's special permits and additional concepts for the current payroll period in a
 * grid of dated rows. Loading an employee through nBarra1 runs leer, which sets the period and
 * then calls Refill. Cell edits pass through CellEditBegin and CellValidate, and tocar marks the
 * row so that GrabaChecada stores it when the bar saves; a deletion is written at once. The rules
 * for validating and storing live in Incidencias, and this window feeds them cells and shows their
 * messages. m_ed selects the edition's behaviour, and m_cache is a shared cursor whose fields are
 * read after Buscar positions it.
 */
#include "attendance/PRO_CAPAUS.h"
#include "core/Registro.h"

#include "attendance/FotoEmpleado.h"

#include "attendance/Incidencias.h"
#include "attendance/PRO_CAPAUSMASIVA.h"
#include "attendance/PeriodoSesion.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/cAuditoria.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "engine/DiasConflicto.h"
#include "core/tbEmpleados.h"
#include "engine/RutinasAsistenciaHoras.h"
#include "engine/tCacheEmpDescansos.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>

namespace I = Incidencias;

namespace {
// Twips taken by the photo at the left of the employee's lines.
constexpr int kCapausFoto = 1500;
const QString kCapausAviso = QStringLiteral(
    "Atención: Cuando se captura un permiso especial PARCIAL hay que tomar en cuenta que si no hay checadas ese día, no se "
    "tomará en cuenta el permiso y se marcará como falta.");

// Two letters of the weekday are padded to three characters and followed by the date, as in "Mi
// 30/09/2026". The text is for display; the code takes the row's date from colFecha.
QString capausDia(const QDate& d)
{
    return RutinasAsistencia::Date2Str(d, 14).left(2).leftJustified(3, QLatin1Char(' ')) + d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A time cell as the number hhmm; nothing for an empty cell.
std::optional<int> capausHhmm(const QVariant& v)
{
    // A time value of 08:30 gives 8 * 100 + 30 = 830, the same number the text branch gets from
    // "08:30" once the colon is removed.
    if (v.metaType().id() == QMetaType::QTime) {
        const QTime t = v.toTime();
        return t.isValid() ? std::optional<int>(t.hour() * 100 + t.minute()) : std::nullopt;
    }
    QString s = v.toString();
    s.remove(QLatin1Char(':'));
    s = s.trimmed();
    if (s.isEmpty()) return std::nullopt;
    bool ok = false;
    const int n = s.toInt(&ok);
    // Text that is not a number counts as no time, just like an empty cell.
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Pads to four digits, so 830 becomes "0830" and 5 becomes "0005". No time stays an empty text,
// which keeps an emptied cell from turning into midnight.
QString capausHoraTexto(std::optional<int> h)
{
    return h ? QString::number(*h).rightJustified(4, QLatin1Char('0')) : QString();
}
} // namespace

// The order matters: controls first, then the cache and the user's settings, then the connections,
// and at the end the loading of an employee, which relies on all of them.
PRO_CAPAUS::PRO_CAPAUS(QWidget* parent, bool edicion1) : QWidget(parent), m_cache(std::make_unique<tCacheIncidencias>())
{
    setObjectName(edicion1 ? QStringLiteral("PRO_CAPAUS_TORVEX") : QStringLiteral("PRO_CAPAUS"));
    // usarTec is combined with edicion1, so code that tests usarTec alone need not test the
    // edition again.
    m_ed = {edicion1, edicion1 && ConfigEmpresa().USARTEC, ConfigEmpresa().IGEANO};
    setWindowTitle(QStringLiteral("Captura de permisos especiales y conceptos adicionales"));
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    // The photo at the top left, the employee's lines beside it.
    sFoto = new QLabel(this);
    sFoto->setObjectName(QStringLiteral("sFoto"));
    sFoto->setGeometry(ui::px(120), ui::px(120), ui::px(kCapausFoto - 200), ui::px(1440));
    sFoto->setScaledContents(true);
    ntxtEmpCve = b.texto(this, {"ntxtEmpCve", nText::GetId, "Clave empleado:", 1300, kCapausFoto + 120, 120, 2600, 0, "NTRAB"});
    ntxtEmpCve->setCatalogo(QStringLiteral("EMPLEADOS"));
    slblNombre = b.etiqueta(this, {"slblNombre", "", kCapausFoto + 2850, 150, 5200});
    lbVigente = b.etiqueta(this, {"lbVigente", "BAJA", kCapausFoto + 8150, 150, 800});
    lblCtos = b.etiqueta(this, {"lblCtos", "", kCapausFoto + 120, 480, 3900});
    lblDepto = b.etiqueta(this, {"lblDepto", "", kCapausFoto + 4100, 480, 3900});
    slblUsuario = b.etiqueta(this, {"slblUsuario", "", kCapausFoto + 9100, 150, 2600});
    nCheck2 = b.casilla(this, {"nCheck2", "Navegar sólo vigentes", kCapausFoto + 9100, 480, 2600});
    nLabel3 = b.etiqueta(this, {"nLabel3", "Saldo Horas Política:", kCapausFoto + 120, 840, 1800});
    lblSaldoHoras = b.etiqueta(this, {"lblSaldoHoras", "", kCapausFoto + 1950, 840, 900});
    ntxtFA = b.texto(this, {"ntxtFA", nText::fecha, "Desde", 600, kCapausFoto + 2950, 810, 1900});
    ntxtFB = b.texto(this, {"ntxtFB", nText::fecha, "Hasta", 600, kCapausFoto + 5000, 810, 1900});
    ntxtFA->setEnabled(false);
    ntxtFB->setEnabled(false);
    nlblSemana = b.etiqueta(this, {"nlblSemana", "", kCapausFoto + 7050, 840, 2500});
    nButton1[0] = b.boton(this, {"nButton1(0)", "< Anterior", kCapausFoto + 9600, 800, 1100});
    nButton1[1] = b.boton(this, {"nButton1(1)", "Siguiente >", kCapausFoto + 10750, 800, 1100});
    mButton5 = b.boton(this, {"mButton(5)", "Generar masivamente", kCapausFoto + 120, 1230, 2200});
    nButton1[5] = b.boton(this, {"nButton1(5)", "Importar", kCapausFoto + 2400, 1230, 1200});
    nlblUserMod = b.etiqueta(this, {"nlblUserMod", "", kCapausFoto + 3700, 1260, 8100});
    nlblUserMod->setBackColor(nlblUserMod->palette().color(QPalette::Window)); // a line of text on the window, not a blank box

    // The zero-width columns carry row state the user does not see, such as the real date and the
    // record number. The order here has to agree with the col constants and with tipos below.
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 1650, kCapausFoto + 11700, 4500,
                       {{"Fecha", 84}, {"Fecha", 0}, {"No.", 40, 1}, {"Concepto", 250}, {"M", 25}, {"Desde", 50}, {"Hasta", 50},
                        {"Tiempo Hrs", 75, 1}, {"Uni/Imp", 70, 1}, {"Comentario", 200}, {"Usuario", 0}, {"F. mod.", 0}, {"M", 0},
                        {"Reg.", 0}, {"Docto.", 300}});
    // The day column shows the weekday beside the date as text; a date is typed into it only on
    // the blank row after the last day (see CellEditBegin).
    const int tipos[] = {ColAlfabetico, ColFecha, Colnumeros, ColAlfabetico, ColAlfabetico, Colhora, Colhora, Colnumeros, Colnumeros,
                         ColAlfabetico, ColAlfabetico, ColFecha, ColAlfabetico, Colnumeros, ColAlfabetico};
    // tipos counts from 0 and the grid's columns from 1, hence c - 1. Hours stay closed here
    // because validation works them out from the two times; edition 1 opens them further down.
    for (int c = 1; c <= 15; ++c) {
        nGrid1->setColEditType(c, tipos[c - 1]);
        nGrid1->setColEdit(c, c == colDia || c == colConcepto || c == colInicio || c == colFin || c == colValor || c == colComentario
                                  || c == colDocto);
    }
    nGrid1->setColKey(colFecha, QStringLiteral("Fch"));
    nGrid1->setColKey(colInicio, QStringLiteral("Ent1"));
    nGrid1->setColKey(colFin, QStringLiteral("Sal1"));
    // hours and amounts with their two decimals (1.5 hours is not shown as 2)
    nGrid1->setColMaxLength(colHoras, 2.2);
    nGrid1->setColMaxLength(colValor, 9.2);
    nGrid1->setColMaxLength(colComentario, 200);
    nGrid1->setColMaxLength(colDocto, 100);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(true);
    nGrid1->setRows(0);

    nLabel2 = b.etiqueta(this, {"nLabel2", kCapausAviso, 120, 6250, 5600, 600});
    nGrid2 = b.rejilla(this, QStringLiteral("nGrid2"), 5850, 6250, 5970, 1500,
                       {{"Fecha modificación", 130}, {"Tipo mov", 90}, {"Hora", 50}, {"Usuario", 110}});
    nGrid2->setAllowEdit(false);
    nGrid2->setAllowInsert(false);
    nGrid2->setAllowDelete(false);
    nGrid2->setRows(0);
    // nGrid3 is created for edition 1 alone, which is why CargaTiempoEc tests the pointer before
    // using it.
    if (m_ed.edicion1) {
        nGrid3 = b.rejilla(this, QStringLiteral("nGrid3"), 2600, 6900, 3150, 850, {{"Tipo de saldo", 120}, {"Saldo", 70, 1}});
        nGrid3->setAllowEdit(false);
        nGrid3->setAllowInsert(false);
        nGrid3->setAllowDelete(false);
        nGrid3->setRows(2);
        nGrid1->setColWidth(colNombre, 200);
        nGrid1->setColWidth(colDocto, 100);
        nGrid1->setColNumeroFixed(colHoras, true);
        nGrid1->setColEdit(colHoras, true);
        nGrid1->setColPermiteCero(colHoras, false); // typed hours are the permit's length: never 0
        // With balances in use this column holds a balance type instead of a document text.
        // Refill, the cell validation and the save convert it with getTipoNombre and getTipoValor.
        if (m_ed.usarTec) nGrid1->setColHeader(colDocto, QStringLiteral("Tipo de afectación"));
    }
    nBarra1->move(ui::px(120), ui::px(7850));
    b.terminar();
    // the day column as wide as its widest day ("Mi 30/09/2026") in the grid's font
    const int dia = QFontMetrics(nGrid1->surface()->font()).horizontalAdvance(QStringLiteral("Mi 30/09/2026")) + 8;
    nGrid1->setColWidth(colDia, std::max<long>(nGrid1->ColWidth(colDia), dia));

    // The kinds are loaded before anything can call Buscar on the cache, which the grid handlers
    // and the save do.
    m_cache->Leer();
    m_rutaFotos = RutinasAsistencia::GetRutaFotos();
    slblUsuario->setCaption(Usuario().USER_NAME());
    // Kinds outside the user's PERMISOS_FILTRO are refused when typed and when saved.
    nGrid1->setColCatalogo(colConcepto, QStringLiteral("MOVIMIENTOS"));
    // Anything other than "1", including a setting not yet stored, means the box is off. It is set
    // before its Click handler is connected, so restoring the choice cannot write it back or
    // reload the employee.
    m_soloVigentes = RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID).trimmed() == QLatin1String("1");
    nCheck2->setValue(m_soloVigentes);
    // The bar is bound to the employee table, so its add and delete are switched off; permits are
    // added and deleted in the grid.
    nBarra1->setEnableAlta(false);
    nBarra1->setEnableBaja(false);
    aplicaFiltro();

    connect(nBarra1, &nBarra::Leer, this, &PRO_CAPAUS::leer);
    // GrabaChecada does the writing itself, so the bar's statement is emptied. RowEditEnd has to
    // come first, because the save reads the grid and would miss a cell still open; if it refuses,
    // nothing is stored.
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& ssql, int&, bool& cancel) {
        ssql.clear();
        // a row still being typed is saved with the rest (a refused cell keeps the clerk in it)
        if (!nGrid1->RowEditEnd(true) || !GrabaChecada()) cancel = true;
    });
    connect(nBarra1, &nBarra::Imprimir, this, [this] {
        mEngine::OpenProgram(QStringLiteral("REP_INCIDENCIAS"),
                             {{QStringLiteral("stxt(8)"), periodoIni}, {QStringLiteral("stxt(9)"), periodoFin},
                              {QStringLiteral("stxt(2)"), qlonglong(empleado())}},
                             QStringLiteral("Verificador de permisos especiales"));
    });
    // The choice is stored and the filter rebuilt before InitData, so the current employee is
    // looked up again under the new filter.
    connect(nCheck2, &nCheck::Click, this, [this] {
        m_soloVigentes = nCheck2->Value();
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOV"), m_soloVigentes ? QStringLiteral("1") : QStringLiteral("0"),
                                       Usuario().USER_ID);
        aplicaFiltro();
        nBarra1->InitData(ntxtEmpCve->Text());
    });
    // A key of 0 or less means no employee: the grid drops to one blank row, and the photo is
    // asked for with 0, never with a negative number.
    connect(ntxtEmpCve, &nText::Validar, this, [this](QVariant& v, bool&) {
        const long e = long(v.toLongLong());
        if (e <= 0) {
            nGrid1->Clear();
            nGrid1->setRows(1);
            nGrid1->setRow(1);
        }
        presentaFoto(std::max(e, 0L));
    });
    connect(nButton1[0], &nButton::Click, this, [this] { cambiaPeriodo(-1); });
    connect(nButton1[1], &nButton::Click, this, [this] { cambiaPeriodo(1); });
    connect(nButton1[5], &nButton::Click, this, [] { mEngine::OpenProgram(QStringLiteral("UT_IMPORTANE")); });
    // Refill runs however the mass window was closed, since its work may have included the
    // employee on screen.
    connect(mButton5, &nButton::Click, this, [this] {
        PRO_CAPAUSMASIVA w(this);
        w.exec();
        Refill(empleado());
    });
    connect(nGrid1, &nGrid::Delete, this, &PRO_CAPAUS::nGrid1_Delete);
    connect(nGrid1, &nGrid::CellValidate, this, &PRO_CAPAUS::nGrid1_CellValidate);
    connect(nGrid1, &nGrid::Click, this, &PRO_CAPAUS::nGrid1_Click);
    connect(nGrid1, &nGrid::Insert, this, [](long&, bool& cancel) { cancel = true; });
    connect(nGrid1, &nGrid::CellEditBegin, this, [this](long& row, long& col, bool& cancel) {
        // A day row keeps its date; whole-day kinds take no times, only amount kinds an amount.
        const bool conFecha = nGrid1->TextMatrix(row, colFecha).toDate().isValid();
        if (col == colDia && conFecha) cancel = true;
        if (col == colDia && !conFecha) nGrid1->textEditor()->setEdit(nText::fecha);
        if (col != colDia && !conFecha) cancel = true;
        // An empty or unknown kind gets tipomov 0. Its times therefore stay open, because 0 is not
        // above 3, while its amount is closed, because 0 is neither 6 nor 66.
        const int k = nGrid1->TextMatrix(row, colConcepto).toInt();
        const bool conocido = k > 0 && m_cache->Buscar(k);
        const int tipomov = conocido ? m_cache->TIPOMOV : 0;
        // A kind with TIPOMOV 5, for example, has both times closed; in edition 1 with balances
        // its length is typed in the hours column instead.
        if ((col == colInicio || col == colFin) && tipomov > 3) cancel = true;
        if (!m_ed.edicion1) {
            if (col == colValor && tipomov != 6) cancel = true;
            return;
        }
        // Edition 1: amounts for kind 66, typed hours for kind 5 with a balance type; a saved row
        // charged to a balance keeps its times and type.
        const QString tipoTexto = nGrid1->TextMatrix(row, colDocto).toString();
        // Both conditions are needed: a new row with a balance type has no record number yet, so
        // its times and type can still be corrected.
        const bool cargado = m_ed.usarTec && Incidencias::getTipoValor(tipoTexto) > 0
                             && nGrid1->TextMatrix(row, colReg).toInt() > 0;
        if (col == colValor && tipomov != 66) cancel = true;
        if (col == colHoras && !horasAbiertas(row, tipoTexto)) cancel = true;
        if ((col == colInicio || col == colFin || col == colDocto) && cargado) cancel = true;
    });
    connect(nGrid1, &nGrid::CellModificadoEvent, this, [this](long& row, long&) { tocar(row); });
    // the date typed on the blank row is shown as the other days are
    connect(nGrid1, &nGrid::CellEditEnd, this, [this](QVariant& v, long& row, long& col, int& tecla, bool&, long& siguiente) {
        if (col == colDia && v.metaType().id() == QMetaType::QDate && v.toDate().isValid()) v = capausDia(v.toDate());
        // Leaving the row by its type: a timed kind charged to a balance needs its hours, which the
        // type chosen last may have just asked for. An emptied type charges none, as the save reads it.
        if (col == colDocto && m_ed.usarTec && (tecla == 13 || tecla == 40) && Incidencias::getTipoValor(v.toString()) > 0
            && horasAbiertas(row, v.toString()) && nGrid1->TextMatrix(row, colHoras).toDouble() == 0) {
            kv::MsgBox(QStringLiteral("Debe indicar el tiempo en la columna 'Tiempo Hrs.',\r\nfavor de verificar."), kv::vbInformation);
            // The type itself is valid, so the edit is not cancelled; the cursor is sent to the
            // hours cell that is still at 0.
            siguiente = colHoras;
        }
    });

    nBarra1->setAdoTabla(QStringLiteral("CATALOGO EMPLEADOS"));
    // closeEvent stores the employee's key under this name, so the window reopens on the last one
    // used. The call comes after the connections so that leer can receive the record.
    nBarra1->InitData(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CAPAUS")));
}

// Defaulted here, where tCacheIncidencias is a complete type, as the unique_ptr needs in order to
// delete it.
PRO_CAPAUS::~PRO_CAPAUS() = default;

void PRO_CAPAUS::presentaFoto(long emp)
{
    kv::attendance::presentaFoto(sFoto, emp, m_rutaFotos);
}

// The bar's record number is the employee number. Reading it from the bar on each call avoids a
// second copy that could fall out of step.
long PRO_CAPAUS::empleado() const { return nBarra1->Registro(); }

bool PRO_CAPAUS::horasAbiertas(long row, const QString& tipoTexto) const
{
    // Edition 1 with balances: a timed kind takes typed hours unless it is charged to no balance.
    if (!m_ed.usarTec) return false;
    const int k = nGrid1->TextMatrix(row, colConcepto).toInt();
    // TIPOMOV is read after Buscar has moved the cache to kind k, so the order of the conditions
    // matters. An empty type is not "NINGUNO", so the hours are open before a type is chosen.
    return k > 0 && m_cache->Buscar(k) && m_cache->TIPOMOV == 5 && tipoTexto.toUpper() != QLatin1String("NINGUNO");
}

// The supervisor's restriction is kept whether or not the box is checked. With both in force the
// filter reads "(nvigente = ...) and " plus the restriction; without a supervisor text just the
// first part remains, with no dangling "and".
void PRO_CAPAUS::aplicaFiltro()
{
    QString sup = kv::FiltroEmpleados::Derechos::sesion().supervisor;
    if (m_soloVigentes) {
        const QString activo = QStringLiteral("(nvigente = ") + Sql::SqlTrue(true) + QLatin1Char(')');
        sup = sup.isEmpty() ? activo : activo + QStringLiteral(" and ") + sup;
    }
    ntxtEmpCve->setFiltroUsuario(sup);
}

// setPeriodos has to run before Refill, which reads the payroll number and the period dates it
// leaves in the members. An empty recordset leaves the screen as it was.
void PRO_CAPAUS::leer(nRecordset& rs, int&)
{
    if (rs.eof()) return;
    lbVigente->setVisible(!rs.toBool(QStringLiteral("NVIGENTE")));
    setPeriodos(int(rs.toLong(QStringLiteral("NNOMI"))));
    slblNombre->setCaption(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')));
    lblCtos->setCaption(QStringLiteral("CCtos.: ") + QString::number(rs.toLong(QStringLiteral("NCCTO"))).rightJustified(3, QLatin1Char('0'))
                        + QLatin1Char(' '));
    lblDepto->setCaption(QStringLiteral("Depto.: ") + QString::number(rs.toLong(QStringLiteral("NDEP"))).rightJustified(3, QLatin1Char('0'))
                         + QLatin1Char(' '));
    Refill(long(rs.toLong(QStringLiteral("NTRAB"))));
}

// The thousands of the payroll number give its type: 2015 / 1000 is 2, while 999 or less gives 0,
// which is treated as no payroll and empties the grid. The number is kept in m_nnomi first,
// because cambiaPeriodo and the access check in Refill use it later.
void PRO_CAPAUS::setPeriodos(int nnomi)
{
    m_nnomi = nnomi;
    const int tipo = nnomi / 1000;
    if (tipo == 0) {
        kv::MsgBox(QStringLiteral("El empleado no tiene nómina asignada. Por favor verifique el catálogo de empleados."), kv::vbExclamation);
        nGrid1->Clear();
        nGrid1->setRows(0);
        presentaFoto(empleado());
        return;
    }
    const int ipno = Usuario().NOMINA_IPNO(tipo);
    if (ipno == 0)
        kv::MsgBox(QStringLiteral("No ha indicado el período actual para las nóminas del tipo '") + RutinasAsistencia::NumPer2Str(tipo)
                       + QStringLiteral("'. Menú ") + kv::menu::ruta::IndicacionesPeriodo + QStringLiteral("."),
                   kv::vbExclamation);
    tCatPeriodos p;
    // The caption and both dates are taken from the same catalogue record, so the period shown is
    // the one Refill asks for.
    if (p.Buscar(tipo, ipno)) {
        nlblSemana->setCaption(p.IPNOM());
        periodoIni = p.IPFECI();
        periodoFin = p.IPFECF();
    }
}

// delta is -1 or 1, from the two buttons. After the move setPeriodos reads the period again and
// Refill loads its rows, the same order leer follows.
void PRO_CAPAUS::cambiaPeriodo(int delta)
{
    const int tipo = m_nnomi / 1000;
    if (tipo <= 0) return;
    kv::attendance::muevePeriodo(tipo, delta);
    setPeriodos(m_nnomi);
    Refill(empleado());
}

// The caption is also data: saldoMostrado turns it back into a number for the check of an end
// time. That check therefore sees the balance rounded to two decimals, 7.456 as 7.46, and as fresh
// as the last call made here. A zero balance is shown blank.
void PRO_CAPAUS::muestraSaldo()
{
    const double s = RutinasAsistencia::ConsultaSaldoHoras(empleado());
    lblSaldoHoras->setCaption(s == 0 ? QString() : QString::number(s, 'f', 2));
}

double PRO_CAPAUS::saldoMostrado() const { return RutinasAsistencia::dval(lblSaldoHoras->Caption()); }

// Replaces the whole grid with the stored rows, so edits not yet saved are dropped. It expects
// m_nnomi and the period dates to be set already, and it ends by clearing the modified flags so
// that a fresh load does not count as a change.
void PRO_CAPAUS::Refill(long emp)
{
    nBarra1->EnableMODIFICAR(Usuario().Acceso(m_nnomi));
    muestraSaldo();
    lblSaldoHoras->setVisible(!m_ed.usarTec);
    nLabel3->setVisible(!m_ed.usarTec);
    QDate vi = Sql::zeroDate(), vf = Sql::zeroDate();
    // The edition-1 window keeps no validity window.
    if (!m_ed.edicion1) RutinasAsistencia::MovimientosySaldoHoras(RutinasAsistencia::SaldoEconomico, emp, nullptr, vi, vf);
    // A zero date is shown as an empty box. The kind's validation later reads both boxes as the
    // limits it hands to validaConcepto, so they are more than display.
    ntxtFA->setText(Sql::isZeroDate(vi) ? QVariant() : QVariant(vi));
    ntxtFB->setText(Sql::isZeroDate(vf) ? QVariant() : QVariant(vf));
    presentaFoto(emp);
    nlblUserMod->setCaption(QString());
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    // Without a valid period nothing is queried and the grid is left with no rows.
    const QList<I::Fila> filas = periodoIni.isValid() ? I::Refill(emp, periodoIni, periodoFin) : QList<I::Fila>();
    nGrid1->setRows(filas.size());
    for (int i = 0; i < filas.size(); ++i) {
        const I::Fila& f = filas[i];
        const long r = i + 1;
        if (f.fecha.isValid()) {
            nGrid1->setTextMatrix(r, colDia, capausDia(f.fecha));
            nGrid1->setTextMatrix(r, colFecha, f.fecha);
        }
        // A row with neither a kind nor a record number is a free day, so its date is filled in
        // and its other cells stay blank for typing.
        if (f.concepto > 0 || f.reg > 0) {
            nGrid1->setTextMatrix(r, colConcepto, f.concepto);
            nGrid1->setTextMatrix(r, colNombre, f.nombre);
            nGrid1->setTextMatrix(r, colInicio, f.inicio);
            nGrid1->setTextMatrix(r, colFin, f.fin);
            // Edition 1 prefers the stored typed time: 1.5 there is shown as 1.5 whatever horas
            // holds, while 0 falls back to horas.
            nGrid1->setTextMatrix(r, colHoras, m_ed.edicion1 && f.tiempo != 0 ? f.tiempo : f.horas);
            nGrid1->setTextMatrix(r, colValor, f.valor);
            nGrid1->setTextMatrix(r, colComentario, f.comentario);
            nGrid1->setTextMatrix(r, colDocto, m_ed.usarTec ? Incidencias::getTipoNombre(f.tipo) : f.docto);
            nGrid1->setTextMatrix(r, colReg, f.reg);
            if (f.usuario > 0) {
                nGrid1->setTextMatrix(r, colManual, QStringLiteral("M"));
                nGrid1->setTextMatrix(r, colUsuario, Usuario().USER_NAME(f.usuario));
                nGrid1->setTextMatrix(r, colModificado, f.modificado.date());
            }
        }
        // The flags are cleared after the cells are filled, so that the changes GrabaChecada
        // reports are those made since the load.
        for (long c = 1; c <= 15; ++c) nGrid1->setCellModificado(r, c, false);
    }
    if (m_ed.edicion1 && periodoIni.isValid()) {
        // Rest days of the period are coloured, every row of the day.
        tbEmpleados e;
        if (e.Buscar(emp, 0)) {
            tCacheEmpDescansos cache;
            cache.Leer(periodoFin, emp, true);
            std::vector<bool> descansos;
            int cuenta = 0, turno = 0;
            bool flotante = false, variable = false;
            cache.Buscar(emp, periodoIni, periodoFin, e.NDIASDESC, int(e.NCCTO), e.NDEP, descansos, nullptr, cuenta, flotante,
                         int(e.NPUESTO_NO), variable, turno);
            for (long r = 1; r <= nGrid1->Rows(); ++r) {
                const QDate d = nGrid1->TextMatrix(r, colFecha).toDate();
                if (!d.isValid()) continue;
                // descansos is indexed by days from the start of the period: with a period
                // starting on the 1st, the 4th is index 3. The bounds test keeps a date outside
                // the period from reading past the vector, and colour 0 is set on the days that
                // are not rest days.
                const qint64 i = periodoIni.daysTo(d);
                nGrid1->setRowColor(r, i >= 0 && size_t(i) < descansos.size() && descansos[size_t(i)] ? 16774635 : 0);
            }
        }
    }
    nGrid1->setReDraw(true);
    nBarra1->setModificado(false);
    if (m_ed.edicion1) CargaTiempoEc(emp);
}

// Shows the employee's balances for the year in m_ed. TIPO doubles as the row number, so 1 fills
// the first row and 2 the second; other types are skipped, and a type without a record keeps a
// blank balance.
void PRO_CAPAUS::CargaTiempoEc(long emp)
{
    if (!nGrid3) return;
    nGrid3->setVisible(true);
    nGrid3->Clear();
    nGrid3->setRows(2);
    nGrid3->setTextMatrix(1, 1, QStringLiteral("Tiempo económico"));
    nGrid3->setTextMatrix(2, 1, QStringLiteral("Tiempo x tiempo"));
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT TIPO, SALDO FROM [SALDOS ANUALES] WHERE ATRAB = ? AND IPYEAR = ?"),
                                   {qlonglong(emp), m_ed.anio}, kv::sql::Donde(QStringLiteral("PRO_CAPAUS"), QStringLiteral("CargaTiempoEc")));
    for (; !rs.eof(); rs.moveNext()) {
        const long t = long(rs.toLong(QStringLiteral("TIPO")));
        if (t == 1 || t == 2) nGrid3->setTextMatrix(t, 2, rs.toDouble(QStringLiteral("SALDO")));
    }
}

// colManual is the mark the user sees, and colTocado is the one GrabaChecada tests. A change that
// does not come through here would leave the row out of the save.
void PRO_CAPAUS::tocar(long row)
{
    nGrid1->setTextMatrix(row, colManual, QStringLiteral("M"));
    nGrid1->setTextMatrix(row, colTocado, QStringLiteral("1"));
    nBarra1->setModificado(true);
}

std::optional<int> PRO_CAPAUS::hora(long row, long col) const { return capausHhmm(nGrid1->TextMatrix(row, col)); }

// The column's case leaves its verdict in r, and the common end shows the message and cancels if
// needed. Cases may also fill other cells of the row or rewrite valor, which is how a typed time
// gets its final form.
void PRO_CAPAUS::nGrid1_CellValidate(QVariant& valor, long& row, long& col, bool& cancel)
{
    I::Resultado r;
    switch (col) {
    case colDia: {
        const QDate d = valor.toDate();
        r = I::validaFecha(d, nGrid1->TextMatrix(row, colFecha).toDate(), periodoIni, periodoFin);
        // Storing the accepted date turns the blank row into a day row, and with that
        // CellEditBegin opens its other cells.
        if (r.acepta && d.isValid()) nGrid1->setTextMatrix(row, colFecha, d);
        break;
    }
    case colConcepto: {
        const int k = valor.toInt();
        if (k <= 0) break;
        if (!I::conceptoPermitido(k)) {
            cancel = true;
            return;
        }
        const bool conocido = m_cache->Buscar(k);
        tCacheIncidencias::Entrada e;
        // The fields are copied at once because m_cache is a cursor that the next Buscar moves. An
        // unknown kind is passed on as a null pointer instead of an entry.
        e.TIPOMOV = m_cache->TIPOMOV;
        e.VALOR = m_cache->VALOR;
        e.CONSUMESALDO = m_cache->CONSUMESALDO;
        if (conocido) nGrid1->setTextMatrix(row, colNombre, m_cache->Nombre);
        // The end time is checked against the balance on the label, so the label is refreshed as
        // soon as a kind that consumes it is chosen.
        if (conocido && e.CONSUMESALDO) muestraSaldo();
        I::ResultadoConcepto rc;
        if (m_ed.edicion1) {
            const QDate d = nGrid1->TextMatrix(row, colFecha).toDate();
            // The holiday is looked up just when balances are in use and the row has a date;
            // otherwise an empty text is passed.
            const auto r1 = I::validaConceptoE1(conocido ? &e : nullptr, nGrid1->TextMatrix(row, colValor).toDouble(), m_ed.usarTec,
                                                m_ed.usarTec && d.isValid() ? I::getDiaFestivo(d) : QString(),
                                                nGrid1->TextMatrix(row, colDocto).toString(), nGrid1->TextMatrix(row, colConcepto).toInt());
            if (!r1.aviso.isEmpty()) kv::MsgBox(r1.aviso, kv::vbInformation);
            rc = r1;
        } else {
            rc = I::validaConcepto(conocido ? &e : nullptr, nGrid1->TextMatrix(row, colValor).toDouble(),
                                   nGrid1->TextMatrix(row, colFecha).toDate(), ntxtFA->Text().toDate(), ntxtFB->Text().toDate());
        }
        r = rc;
        if (rc.conocido && rc.acepta) {
            // A kind that takes no times must not keep those typed for the previous one, so both
            // are emptied and the hours go to 0.
            if (!rc.tiempos) {
                nGrid1->setTextMatrix(row, colInicio, QString());
                nGrid1->setTextMatrix(row, colFin, QString());
                nGrid1->setTextMatrix(row, colHoras, 0);
            }
            nGrid1->setTextMatrix(row, colValor, rc.valor);
            if (rc.tocado) tocar(row);
        }
        break;
    }
    case colInicio: {
        // The new start comes from valor, because the cell does not hold it yet, while the end
        // comes from the grid. An accepted start updates the hours, may empty the end, and is
        // rewritten in four digits: "8:30" becomes 830 and then "0830".
        const auto rh = m_ed.edicion1 ? I::validaInicioE1(capausHhmm(valor), hora(row, colFin))
                                      : I::validaInicio(capausHhmm(valor), hora(row, colFin));
        r = rh;
        if (rh.acepta) {
            if (rh.vaciaFin) nGrid1->setTextMatrix(row, colFin, QString());
            nGrid1->setTextMatrix(row, colHoras, rh.horas);
            valor = capausHoraTexto(capausHhmm(valor));
        }
        break;
    }
    case colFin: {
        const int k = nGrid1->TextMatrix(row, colConcepto).toInt();
        // The balance matters just for kinds that consume it, so an empty or unknown kind is
        // checked as one that does not.
        const bool consume = k > 0 && m_cache->Buscar(k) && m_cache->CONSUMESALDO;
        const auto rh = m_ed.edicion1 ? I::validaFinE1(hora(row, colInicio), capausHhmm(valor), consume, saldoMostrado())
                                      : I::validaFin(hora(row, colInicio), capausHhmm(valor), consume, saldoMostrado());
        r = rh;
        if (rh.acepta) {
            nGrid1->setTextMatrix(row, colHoras, rh.horas);
            valor = capausHoraTexto(capausHhmm(valor));
        }
        break;
    }
    case colDocto:
        // The type of affectation: one of the list's texts (or none).
        if (m_ed.usarTec) {
            const QString t = valor.toString();
            // The text is turned into its value and back into a name; a text outside the list does
            // not come back unchanged and is refused. The message is empty, so the cell is held
            // without a box.
            if (!t.isEmpty() && I::getTipoNombre(I::getTipoValor(t)) != t) r = {false, QString()};
        }
        break;
    default:
        return;
    }
    // An accepted value can still carry a message, shown as information; a refusal uses the
    // exclamation icon and keeps the user in the cell.
    if (!r.mensaje.isEmpty()) kv::MsgBox(r.mensaje, r.acepta ? kv::vbInformation : kv::vbExclamation);
    if (!r.acepta) cancel = true;
}

// Stores the touched rows that have both a kind and a date. A row that is stored loses its mark,
// while one that fails keeps it and is tried again on the next save. The result is true when no
// row failed, and the bar's modified state is cleared just in that case.
bool PRO_CAPAUS::GrabaChecada()
{
    const long emp = empleado();
    bool primero = true, todo = true;
    for (long r = 1; r <= nGrid1->Rows(); ++r) {
        const int k = nGrid1->TextMatrix(r, colConcepto).toInt();
        const QDate d = nGrid1->TextMatrix(r, colFecha).toDate();
        if (k <= 0 || !d.isValid() || nGrid1->TextMatrix(r, colTocado).toString().trimmed().isEmpty()) continue;
        int reg = nGrid1->TextMatrix(r, colReg).toInt();
        if (reg <= 0) {
            // The next number of its day, past the grid's rows and the stored ones.
            reg = I::siguienteReg(emp, d);
            // Numbers shown on other rows of the same day are passed over as well: if storage
            // answers 2 but another row already carries 3, this one takes 4.
            for (long o = 1; o <= nGrid1->Rows(); ++o)
                if (o != r && nGrid1->TextMatrix(o, colFecha).toDate() == d) reg = std::max(reg, nGrid1->TextMatrix(o, colReg).toInt() + 1);
        }
        I::Incidencia inc;
        inc.empleado = emp;
        inc.fecha = d;
        inc.reg = reg;
        inc.concepto = k;
        inc.inicio = I::codigo(hora(r, colInicio));
        inc.fin = I::codigo(hora(r, colFin));
        inc.valor = nGrid1->TextMatrix(r, colValor).toDouble();
        inc.comentario = nGrid1->TextMatrix(r, colComentario).toString();
        inc.docto = nGrid1->TextMatrix(r, colDocto).toString();
        if (m_ed.edicion1) {
            inc.tiempo = nGrid1->TextMatrix(r, colHoras).toDouble();
            inc.tipo = m_ed.usarTec ? I::getTipoValor(inc.docto) : 0;
            // A permit charged to a balance needs a time or an amount to charge. Missing both ends
            // the loop, so later rows stay marked; a failure to store, below, goes on to the next
            // row.
            if (inc.tipo > 0 && inc.tiempo == 0 && inc.valor == 0) {
                kv::MsgBox(QStringLiteral("Debe indicar el tiempo del permiso en la columna \r\n'Tiempo Hrs'."), kv::vbInformation);
                todo = false;
                break;
            }
        }
        // The flags are read now because they are cleared once the row has been stored.
        I::Cambios c;
        c.inicio = nGrid1->CellModificado(r, colInicio);
        c.fin = nGrid1->CellModificado(r, colFin);
        c.concepto = nGrid1->CellModificado(r, colConcepto);
        c.comentario = nGrid1->CellModificado(r, colComentario);
        c.docto = nGrid1->CellModificado(r, colDocto);
        c.tiempo = nGrid1->CellModificado(r, colHoras);
        // primero stays true until a row has been stored, so if the first one fails the next is
        // still passed as the first.
        if (!I::GuardaIncidencia(inc, c, nGrid1->TextMatrix(r, colHoras).toDouble(), *m_cache, primero, m_ed)) {
            todo = false;
            continue;
        }
        primero = false;
        // The number goes back into the grid so that a later save addresses this record instead of
        // taking a new number.
        nGrid1->setTextMatrix(r, colReg, reg);
        nGrid1->setTextMatrix(r, colUsuario, Usuario().USER_NAME());
        nGrid1->setTextMatrix(r, colModificado, QDate::currentDate());
        nGrid1->setTextMatrix(r, colTocado, QString());
        for (long col = 1; col <= 15; ++col) nGrid1->setCellModificado(r, col, false);
        if (!m_ed.edicion1 && Insta::swEmpresa == Insta::kEdicionZeltamora) DiasConflicto::DoitZeltamora(emp, d, d, 3);
    }
    // Stored permits may have used up balance, so the figures on screen are read again.
    muestraSaldo();
    if (m_ed.edicion1) CargaTiempoEc(emp);
    if (todo) nBarra1->setModificado(false);
    return todo;
}

// The deletion reaches storage at once, without waiting for the bar's save. A row without a record
// number was never stored, so just its cells are emptied; if storage refuses, the row is left as
// it was.
void PRO_CAPAUS::nGrid1_Delete(long& row, bool& cancel)
{
    cancel = true; // the row stays, empty, with its date and number
    if (nGrid1->TextMatrix(row, colConcepto).toInt() <= 0) return;
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion | kv::vbDefaultButton2, QStringLiteral("Borrar"))
        != kv::vbOK)
        return;
    const int reg = nGrid1->TextMatrix(row, colReg).toInt();
    if (reg > 0 && !I::BorraIncidencia(empleado(), nGrid1->TextMatrix(row, colFecha).toDate(), reg, *m_cache, m_ed)) return;
    if (m_ed.edicion1) CargaTiempoEc(empleado());
    // The record number is not in this list, so a kind typed here later reuses it. The emptied
    // cells are flagged as changed, which makes the next save of the row report them all.
    for (long c : {colConcepto, colNombre, colManual, colInicio, colFin, colValor, colComentario, colDocto}) {
        nGrid1->setTextMatrix(row, c, QString());
        nGrid1->setCellModificado(row, c, true);
    }
    nGrid1->setTextMatrix(row, colHoras, 0);
    nGrid1->setTextMatrix(row, colUsuario, QString());
    // Without its mark the emptied row is passed over by GrabaChecada until something is typed in
    // it again.
    nGrid1->setTextMatrix(row, colTocado, QString());
    muestraSaldo();
}

// Shows who last changed the row, then lists the audit entries of its day for this employee. A row
// without a date leaves the lower grid empty.
void PRO_CAPAUS::nGrid1_Click(long& row)
{
    const QString u = nGrid1->TextMatrix(row, colUsuario).toString();
    nlblUserMod->setCaption(u.trimmed().isEmpty() ? QString()
                                                  : QStringLiteral("Usuario: ") + u + QStringLiteral(" Modificado: ")
                                                        + nGrid1->TextMatrix(row, colModificado).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    nGrid2->Clear();
    nGrid2->setRows(0);
    const QDate d = nGrid1->TextMatrix(row, colFecha).toDate();
    if (!d.isValid()) return;
    cAuditoria a;
    nRecordset rs = a.Buscar(empleado(), d, QDate(), 2);
    long n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        nGrid2->setRows(++n);
        const QDateTime f = rs.toDateTime(QStringLiteral("Aud_Fecha"));
        nGrid2->setTextMatrix(n, 1, RutinasAsistencia::Date2Str(f.date(), 14) + QLatin1Char(' ') + f.time().toString(QStringLiteral("HH:mm:ss")));
        const long h = long(rs.toLong(QStringLiteral("Aud_Hora")));
        QString tipo;
        switch (rs.toLong(QStringLiteral("Aud_TipoMov"))) {
        // The last digit of Aud_Hora tells the start from the end and the rest is the time: 8301
        // is a start at 0830, since 8301 % 10 is 1 and 8301 / 10 is 830.
        case 3: tipo = h % 10 == 1 ? QStringLiteral("Reloj-Inicio") : QStringLiteral("Reloj-Fin"); break;
        case 31: tipo = QStringLiteral("Mod-Inicio"); break;
        case 32: tipo = QStringLiteral("Mod-Fin"); break;
        case 91: tipo = QStringLiteral("Borrado"); break;
        }
        nGrid2->setTextMatrix(n, 2, tipo);
        // An entry with no hour leaves the cell blank instead of showing 0000.
        if (h > 0) nGrid2->setTextMatrix(n, 3, QString::number(h / 10).rightJustified(4, QLatin1Char('0')));
        nGrid2->setTextMatrix(n, 4, rs.text(QStringLiteral("Nombre")));
    }
}

// Enforces a minimum size, gives the grid the spare width and height, and keeps a strip below it
// for the notice, the audit grid and the bar. The grid is placed first because the notice and the
// audit grid are positioned from its bottom edge.
void PRO_CAPAUS::resize(int ancho, int alto)
{
    ancho = std::max(ancho, ui::px(7000));
    alto = std::max(alto, ui::px(6000));
    QWidget::resize(ancho, alto);
    const int x = nGrid1->x();
    nGrid1->setGeometry(x, nGrid1->y(), ancho - x - ui::px(30), std::max(ui::px(1500), alto - nGrid1->y() - ui::px(3000)));
    const int y2 = nGrid1->geometry().bottom() + ui::px(60);
    nGrid2->move(nGrid1->geometry().right() - nGrid2->width(), y2);
    nLabel2->move(nLabel2->x(), y2);
    nBarra1->move(nBarra1->x(), alto - nBarra1->height());
}

// Keeps the employee's key under the name the constructor reads when the window is opened again.
void PRO_CAPAUS::closeEvent(QCloseEvent* e)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPAUS"), ntxtEmpCve->Text().toString());
    e->accept();
    mEngine::Terminar(this);
}

// The same window with the edition-1 flag set; the base constructor derives the object name and
// the edition's behaviour from that flag.
PRO_CAPAUS_TORVEX::PRO_CAPAUS_TORVEX(QWidget* parent) : PRO_CAPAUS(parent, true) {}

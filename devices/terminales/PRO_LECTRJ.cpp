/*
 * Turns one pass at a time clock into a stored punch. pasada reads the number, card or finger,
 * identifies the employee and refuses wrong terminals and repeated punches; checar then finds the
 * work day, the shift and the slot, and grabar writes the result. A pass ends in a message on the
 * labels, which stay until ReiniciaControles clears them. The schedule, lock and rest-day helpers
 * are created once and reused by later passes, so checar has to refresh them before using them.
 * Derived screens change wording and rules through virtual steps called at fixed points of the
 * pass.
 */
#include "devices/terminales/PRO_LECTRJ.h"

#include "controls/NewModule.h"
#include "core/Ajustes.h"
#include "core/Db.h"
#include "core/ILectorHuellas.h"
#include "core/Globales.h"
#include "core/ModoInicio.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tAuditoria.h"
#include "core/tUsuarios.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "devices/terminales/BloqueoTerminal.h"
#include "devices/terminales/RelojTerminal.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"
#include "engine/tbCCtos.h"
#include "engine/tbPuestos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QTimer>

namespace kv::devices {

namespace {
const QString kLecModulo = QStringLiteral("PRO_LECTRJ");
const QColor kLecNegro(0, 0, 0), kLecRojo(255, 0, 0), kLecGris(100, 100, 100);

// Shows texto in l at most at puntos, smaller where its wrapped lines would not fit the label:
// a refusal is read whole at the clock, never cut after its first lines.
void lecTextoEntero(QLabel* l, const QString& texto, int puntos)
{
    QFont f = l->font();
    const QRect caja = l->contentsRect();
    // Tries each size from puntos down to 9 and stops at the first whose wrapped text fits. If
    // none does, 8 is used without being measured.
    for (; puntos > 8; --puntos) {
        f.setPointSize(puntos);
        const QRect r = QFontMetrics(f).boundingRect(caja, int(l->alignment()) | Qt::TextWordWrap, texto);
        if (r.height() <= caja.height() && r.width() <= caja.width()) break;
    }
    // Needed after the loop too: when it runs out, f still holds 9 while puntos is already 8.
    f.setPointSize(puntos);
    l->setFont(f);
    l->setText(texto);
}
std::function<void()>& lecAntesDeGrabar()
{
    // One hook for the whole process, shared by all screens. It starts empty, and grabar tests for
    // that before calling it.
    static std::function<void()> f;
    return f;
}
// A stored slot value as a time of the given day (invalid when the slot is empty).
QDateTime lecHoraSlot(const QDate& d, int v)
{
    // Zero is how the day row marks an empty slot; PrintTime shows the invalid time returned here
    // as dashes.
    if (v <= 0) return {};
    // Expects v in the form checar stores, Time2Int with mode 1. The audit hour uses mode 0 and
    // must not be passed here.
    return d.startOfDay().addSecs(RutinasAsistencia::Int2Seg(v, 1));
}
} // namespace

void PRO_LECTRJ::setAntesDeGrabar(std::function<void()> f)
{
    // Passing an empty function removes the hook again.
    lecAntesDeGrabar() = std::move(f);
}

QString PRO_LECTRJ::sinDiagonal(QString s)
{
    return s.replace(QLatin1Char('/'), QLatin1Char(' '));
}

// The labels are created before the frame and the reader are started, because the reset and
// message methods use them without a null test. While this constructor runs, virtual calls reach
// this class's versions, not those of a derived screen.
PRO_LECTRJ::PRO_LECTRJ(QWidget* parent) : PantallaTerminal(kLecModulo, parent)
{
    // textEdited fires for typing but not for setText, so the padded number that pasada writes
    // back does not wipe the card digits. The lambda reads lblNumTar when the signal arrives, so
    // connecting before the label is assigned does no harm.
    connect(stxtEmpleado, &QLineEdit::textEdited, this, [this] { lblNumTar->clear(); });
    // each box says what it holds, as on the incidence terminal
    etiquetaTerminal(this, "lblClave", {20, 125, 300, 22}, 10, QStringLiteral("Clave"));
    lblNumTar = etiquetaTerminal(this, "lblNumTar", {330, 150, 100, 40});
    etiquetaTerminal(this, "lblCapEntrada", {20, 195, 200, 20}, 10, QStringLiteral("Entrada"));
    etiquetaTerminal(this, "lblCapSalida", {240, 195, 200, 20}, 10, QStringLiteral("Salida"));
    slblEntrada = etiquetaTerminal(this, "slblEntrada", {20, 215, 200, 40}, 20);
    slblSalida = etiquetaTerminal(this, "slblSalida", {240, 215, 200, 40}, 20);
    for (QLabel* l : {slblEntrada, slblSalida}) {
        // A label does not paint its own Window colour unless auto fill is on; without this the
        // palette change below would not show.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(239, 242, 247));
        l->setPalette(p);
    }
    etiquetaTerminal(this, "lblCapNombre", {20, 260, 460, 20}, 10, QStringLiteral("Nombre"));
    slblEmpleado = etiquetaTerminal(this, "slblEmpleado", {20, 280, 460, 35}, 16);
    slblMensaje = etiquetaTerminal(this, "slblMensaje", {20, 320, 460, 60}, 32);
    slblMensaje->setWordWrap(true);
    // two lines: a remark about the punch (the minutes late, what to do) is read whole
    lblObs = etiquetaTerminal(this, "lblObs", {20, 382, 460, 38});
    lblObs->setWordWrap(true);
    lblObs2 = etiquetaTerminal(this, "lblObs2", {20, 420, 460, 70});
    lblObs2->setWordWrap(true);
    sFoto = etiquetaTerminal(this, "sFoto", {560, 150, 200, 240});
    sFoto->setScaledContents(true);
    auto* abajo = etiquetaTerminal(this, "Label1", {20, 520, 760, 30});
    abajo->setText(QStringLiteral("Deslice su tarjeta por el lector"));

    slblMensaje->clear();
    slblEmpleado->clear();
    m_horario = std::make_unique<cHorario>();
    m_auditoria = std::make_unique<cAuditoria>();
    m_descansos = std::make_unique<tCacheEmpDescansos>();
    m_bloqueo = std::make_unique<BloqueoTerminal>();
    m_bloqueo->verificaFiltrosBloqueo(true);
    iniciaMarco();
    ConfigEmpresa().Leer();
    abreLector();
}

// Defined here, not in the header, because the unique_ptr members point to types the header only
// forward-declares, and deleting them needs the full definitions included above.
PRO_LECTRJ::~PRO_LECTRJ() = default;

void PRO_LECTRJ::tmrSec_Timer()
{
    PantallaTerminal::tmrSec_Timer();
    // A finger laid on the sensor starts a pass without Enter.
    if (m_huellaLista && !m_porPoll && aceptaHuella() && m_lector->dedoPresente()) {
        m_porPoll = true;
        pasada();
        m_porPoll = false;
    }
}

void PRO_LECTRJ::ReiniciaControles()
{
    // MsgError and ImprimeMensje may leave a smaller font on the label, so the size goes back to
    // 32 together with the text.
    QFont f = slblMensaje->font();
    f.setPointSize(32);
    slblMensaje->setFont(f);
    stxtEmpleado->clear();
    for (QLabel* l : {slblEmpleado, slblMensaje, slblEntrada, slblSalida, lblNumTar, lblObs, lblObs2}) l->clear();
    sFoto->clear();
    // Set by pasada at the start of each pass; clearing it marks that no result is on screen.
    m_mostrado = false;
}

void PRO_LECTRJ::MsgError(const QString& text)
{
    // The length picks the starting size and lecTextoEntero shrinks it further if needed. Over 50
    // characters starts at 18, 21 to 50 at 28 (20 with m_chica), shorter ones at 32: "TARJETA
    // INVÁLIDA" has 16 characters and starts at 32.
    const int n = int(text.size());
    lecTextoEntero(slblMensaje, text, n > 50 ? 18 : n > 20 ? (m_chica ? 20 : 28) : 32);
    colorTerminal(slblMensaje, kLecRojo);
    QApplication::beep();
}

void PRO_LECTRJ::ImprimeMensje(bool entrada, bool excepcion)
{
    colorTerminal(slblMensaje, kLecNegro);
    lecTextoEntero(slblMensaje, entrada ? QStringLiteral("ENTRADA REGISTRADA") : QStringLiteral("SALIDA REGISTRADA"), 34);
    if (soloAcceso()) return;
    colorTerminal(lblObs, excepcion ? kLecRojo : kLecNegro);
    // m_excepcion may hold the lock's remark instead of a schedule exception, since checar swaps
    // it in before calling this. In that case excepcion can be false and the remark appears in
    // black.
    if (!m_excepcion.isEmpty()) lblObs->setText(m_excepcion);
}

void PRO_LECTRJ::PrintTime(QLabel* l, const QDateTime& t, const QColor& c)
{
    // remove(5, 3) keeps the first five characters, so 07:45:30 is shown as 07:45. An invalid
    // time, which lecHoraSlot gives for an empty slot, becomes dashes.
    l->setText(t.isValid() ? RutinasAsistencia::Hora2Str(t.time()).remove(5, 3) /* without its seconds */
                           : QStringLiteral("   --:--:--"));
    colorTerminal(l, c);
}

void PRO_LECTRJ::presentaFoto(long empleado)
{
    // With no photo folder set the picture is left alone; with one, a person without a photo
    // clears it, so the previous person's face does not stay beside the new name.
    if (m_fotos.isEmpty()) return;
    const QString f = DirectorioFotografias(empleado);
    if (!f.isEmpty()) sFoto->setPixmap(QPixmap(f));
    else sFoto->clear();
}

// Refuses a second punch within ETESPERA minutes of the person's newest punch, showing the
// times already stored. True when refused.
bool PRO_LECTRJ::dobleChecada(long emp, const QDateTime& now)
{
    const int espera = ConfigEmpresa().ETESPERA;
    // An ETESPERA of zero or less turns the repeat test off.
    if (espera <= 0) return false;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT AUD_FECHA, AUD_FECHAPROC FROM [MOVIMIENTOS AUDITORIA] WHERE "
                                                  "AUD_EMPCVE = ? AND AUD_TIPOMOV = 1 ORDER BY AUD_FECHA DESC"),
                                   {qlonglong(emp)}, {m_modulo, QStringLiteral("picTab_GotFocus")});
    if (rs.eof()) return false;
    const QDateTime ult = rs.toDateTime(QStringLiteral("AUD_FECHA"));
    // Both times are cut to whole minutes before subtracting: 08:00:59 and 08:05:00 count as 5
    // minutes apart. A difference equal to ETESPERA is still refused. The absolute value also
    // catches a stored punch that lies ahead of the clock, for instance after the clock was set
    // back.
    const qint64 min = qAbs(now.toSecsSinceEpoch() / 60 - ult.toSecsSinceEpoch() / 60);
    if (min > espera) return false;
    // The day the punch was filed under, which can differ from its calendar date on a night shift.
    // The day row has to be looked up by this date.
    const QDate proc = rs.toDate(QStringLiteral("AUD_FECHAPROC"));
    MsgError(QStringLiteral("ESTÁ TRATANDO DE REGISTRARSE DOS VECES "));
    nRecordset e = kv::sql::abrir(QStringLiteral("SELECT NNOM,NTRAB,NDISP2 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                  {qlonglong(emp)}, {m_modulo, QStringLiteral("picTab_GotFocus")});
    if (!e.eof()) {
        slblEmpleado->setText(sinDiagonal(e.text(QStringLiteral("NNOM"))));
        if (soloAcceso()) lblObs2->setText(sinDiagonal(e.text(QStringLiteral("NDISP2"))));
        presentaFoto(emp);
    }
    nRecordset d = kv::sql::abrir(QStringLiteral("SELECT REG_ENTRADA1, REG_ENTRADA2, REG_SALIDA1, REG_SALIDA2 FROM "
                                                 "[REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH = ")
                                      + Sql::sqlDate(proc),
                                  {qlonglong(emp)}, {m_modulo, QStringLiteral("picTab_GotFocus")});
    if (!d.eof()) {
        const int e1 = int(d.toLong(QStringLiteral("REG_ENTRADA1"))), e2 = int(d.toLong(QStringLiteral("REG_ENTRADA2")));
        const int s1 = int(d.toLong(QStringLiteral("REG_SALIDA1"))), s2 = int(d.toLong(QStringLiteral("REG_SALIDA2")));
        // Red marks the last filled slot in the order entry 1, exit 1, entry 2, exit 2. With only
        // entry 1 and exit 1 stored, the entry is black and the exit red.
        if (e2 || s2) {
            if (s2) {
                PrintTime(slblEntrada, lecHoraSlot(proc, e2), kLecNegro);
                PrintTime(slblSalida, lecHoraSlot(proc, s2), kLecRojo);
            } else {
                PrintTime(slblEntrada, lecHoraSlot(proc, e2), kLecRojo);
            }
        } else if (s1) {
            PrintTime(slblEntrada, lecHoraSlot(proc, e1), kLecNegro);
            PrintTime(slblSalida, lecHoraSlot(proc, s1), kLecRojo);
        } else {
            PrintTime(slblEntrada, lecHoraSlot(proc, e1), kLecRojo);
        }
    }
    return true;
}

void PRO_LECTRJ::pasada()
{
    // Taken once, so a slow finger read or query cannot make the repeat test, the slot choice and
    // the stored time disagree.
    const QDateTime now = terminal::ahora();
    const QDate hoy = now.date();
    tConfigEmpresa& c = ConfigEmpresa();
    // Read again on each pass, so a changed setting takes effect without restarting the clock.
    c.Leer();
    const bool permiteBaja = NewModule::ValEntero(c.PER_CHKBJ) == 1;
    m_mostrado = true;
    m_perdioFoco = 0;
    // Stops a countdown left running by an earlier refusal, so it cannot fire during this pass.
    tmr3sec->stop();
    // Gives the focus back on every way out of the method. On "return ReiniciaControles()" the
    // reset runs first and the destructor after it.
    struct Fin {
        PRO_LECTRJ* w;
        ~Fin() { w->RegresaFoco(); }
    } fin{this};

    const QString texto = stxtEmpleado->text().trimmed();
    const qlonglong n = texto.toLongLong();
    // toLongLong gives 0 for text that is not a number, so such text, and a typed 0, just reset
    // the screen. Empty text goes on, because a finger pass has no number.
    if (!texto.isEmpty() && n == 0) return ReiniciaControles();
    long emp = 0, tarjeta = 0;
    const int modo = c.BATCH_CAM;
    if (modo == 0) {
        const int d = c.NDIGTAR;
        // The last NDIGTAR digits are the card version and the rest is the employee. With NDIGTAR
        // 2, 123402 gives div 100, employee 1234 and card 2. A number below div, such as 45, has
        // no employee part and resets the screen.
        if (d > 0) {
            qlonglong div = 1;
            for (int i = 0; i < d; ++i) div *= 10;
            if (n < div) return ReiniciaControles();
            emp = long(n / div);
            tarjeta = long(n - qlonglong(emp) * div);
        } else {
            emp = long(n);
        }
        // Shows the employee without the card digits, padded on the left: 1234 with NDIGEMP 6
        // becomes 001234. A longer number is not cut.
        stxtEmpleado->setText(QString::number(emp).rightJustified(c.NDIGEMP, QLatin1Char('0')));
        lblNumTar->setText(d > 0 ? QString::number(tarjeta).rightJustified(d, QLatin1Char('0')) : QString());
        presentaFoto(emp);
    } else if (modo == 1) {
        tarjeta = long(n);
        // The card names the employee: the terminal rule and the repeat test use that employee.
        nRecordset r = kv::sql::abrir(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE NNTAR = ?"),
                                      {qlonglong(tarjeta)}, {m_modulo, QStringLiteral("picTab_GotFocus")});
        // An unknown card keeps its own number as the key, so the tests below still have something
        // to look up.
        emp = r.eof() ? long(n) : long(r.toLong(QStringLiteral("NTRAB")));
    } else if (modo == 2) {
        emp = long(n);
    } else if (modo == 3) {
        emp = BuscaHuella();
        // The second search runs only when the first found nobody; -1, a failed read, skips it.
        if (emp == 0) emp = BuscaHuellaSA();
        // Done before the result is examined, so the reader is reopened after a failed or
        // unidentified finger as well.
        if (m_lector) m_lector->abrir(kv::ILectorHuellas::DispositivoAuto);
        if (emp == -1)
            return falloHuella(QStringLiteral("Por favor intente registrarse de nuevo"), enPalabras(QStringLiteral("Falló la lectura de huella")));
        if (emp == 0) return falloHuella(QString(), QStringLiteral("Huella digital no identificada"));
    }

    const long terminal = kv::GetSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0).toInt();
    // A terminal number of 0, also the default when the setting is missing, switches this test
    // off. An employee whose own terminal is 0 may punch at any of them.
    if (terminal > 0) {
        const long suya = RutinasAsistencia::EmpleadoTerminalClave(emp);
        if (suya > 0 && suya != terminal) {
            slblEmpleado->setText(RutinasAsistencia::EmpleadoNombre(emp));
            return MsgError(QStringLiteral("NO TIENE AUTORIZADO CHECAR EN ESTA TERMINAL"));
        }
    }
    antesDeRepeticion(emp);
    // Comes before the card update and the lock, so a repeated punch changes nothing that those
    // steps would write.
    if (dobleChecada(emp, now)) return;

    // Cleared only after the repeat test, whose refusal must stay readable. The test for an empty
    // slblMensaje further down also depends on this.
    slblMensaje->clear();
    lblObs->clear();
    lblObs2->clear();
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT NTURNO,NCCTO,NNOM,NNTAR,NDEP,NVIGENTE,NDIASDESC,NTRAB,NPUESTO_NO,NTURNOEMPLEADO,FIRD,FIRI,"
                       "NDISP1,NFECV,NDISP2 FROM [CATALOGO EMPLEADOS] WHERE ")
            + (modo == 1 ? QStringLiteral("NNTAR = ?") : QStringLiteral("NTRAB = ?")),
        {qlonglong(modo == 1 ? tarjeta : emp)}, {m_modulo, QStringLiteral("picTab_GotFocus")});
    if (!rs.ok()) return;
    rs.detach(); // the punch is written while the employee's row is still used
    if (rs.eof()) {
        const long clave = modo == 1 ? tarjeta : emp;
        // No catalogue row, yet ExisteEmpleado may still know the key. Such a punch gets a raw
        // audit row only: no slot is chosen and no day row is written.
        if (!RutinasAsistencia::ExisteEmpleado(clave)) return MsgError(enPalabras(QStringLiteral("NO EXISTE EL EMPLEADO")));
        if (terminal > 0) {
            const long suya = RutinasAsistencia::EmpleadoTerminalClaveSoloAsistencia(clave);
            if (suya > 0 && suya != terminal) {
                slblEmpleado->setText(RutinasAsistencia::EmpleadoNombre(clave));
                return MsgError(QStringLiteral("NO TIENE AUTORIZADO CHECAR EN ESTA TERMINAL"));
            }
        }
        // The last digit of the audit hour carries the slot, as in checar; it is 0 here because no
        // slot was chosen.
        m_auditoria->Agregar(clave, now, long(RutinasAsistencia::Time2Int(now, 0)) * 10, 1, 0, false, now.date(),
                             QStringLiteral("0"), QString());
        if (!soloAcceso()) lblObs2->setText(QStringLiteral("REGISTRO CORRECTO"));
        return;
    }
    // Replaces the key used so far with the employee number of the row; in card mode the query
    // went by card number.
    emp = long(rs.toLong(QStringLiteral("NTRAB")));
    const int turno = int(rs.toLong(QStringLiteral("NTURNO")));
    const int ccto = int(rs.toLong(QStringLiteral("NCCTO"))), depto = int(rs.toLong(QStringLiteral("NDEP")));
    const int puesto = int(rs.toLong(QStringLiteral("NPUESTO_NO")));
    const bool turnoEmpleado = rs.toBool(QStringLiteral("NTURNOEMPLEADO"));
    presentaFoto(emp);
    slblEmpleado->setText(sinDiagonal(rs.text(QStringLiteral("NNOM"))));
    datosPersona(rs);
    alIdentificar();
    if (modo == 0 && c.NDIGTAR > 0) {
        // This runs before the test for inactive employees, so a higher card version is stored
        // even if the pass is then refused.
        const long guardada = long(rs.toLong(QStringLiteral("NNTAR")));
        if (tarjeta != guardada) {
            // A higher card version replaces the stored one; a lower one is an old, replaced card.
            if (guardada > tarjeta) return MsgError(QStringLiteral("TARJETA INVÁLIDA"));
            kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNTAR = ? WHERE NTRAB = ?"),
                              {qlonglong(tarjeta), qlonglong(emp)}, {m_modulo, QStringLiteral("picTab_GotFocus")});
        }
    }
    const bool inactivo = !rs.toBool(QStringLiteral("NVIGENTE"));
    if (inactivo && !permiteBaja) {
        MsgError(enPalabras(QStringLiteral("EMPLEADO DADO DE BAJA")));
        colorTerminal(lblObs, kLecRojo);
        lblObs->setText(enPalabras(QStringLiteral("Por favor pase a recursos humanos")));
        return;
    }
    // The label was emptied before the employee was read, so text in it now was put there by a
    // step run since, such as a derived screen's datosPersona or alIdentificar. That is how such a
    // step stops the pass before a punch is stored.
    if (!slblMensaje->text().isEmpty()) return;
    if (modo == 2) {
        // Here the number names the employee and the finger only confirms it, against the two
        // prints of the row. 0 lets the pass go on, 1 means no prints are stored, 2 that they do
        // not match, and other values are a failed read.
        switch (VerificarHuellas(rs.text(QStringLiteral("FIRD")), rs.text(QStringLiteral("FIRI")))) {
        case 0: break;
        case 1:
            return falloHuella(enPalabras(QStringLiteral("Por favor pase a recursos humanos a")),
                               enPalabras(QStringLiteral("No hay huellas digitales registradas para este empleado")));
        case 2: return falloHuella(QString(), QStringLiteral("Huella digital no identificada"));
        default:
            return falloHuella(QStringLiteral("Por favor intente registrarse de nuevo"), enPalabras(QStringLiteral("Falló la lectura de huella")));
        }
    }
    checar(emp, now, hoy, inactivo, ccto, depto, puesto, turno, turnoEmpleado, QString());
}

void PRO_LECTRJ::falloHuella(const QString& obs, const QString& msg)
{
    // The colour is set even when obs is empty; the text already in lblObs then stays.
    colorTerminal(lblObs, kLecRojo);
    if (!obs.isEmpty()) lblObs->setText(obs);
    MsgError(msg);
}

// Returns 1 entry, 2 meal exit, 3 meal return, 4 final exit, or 0 when no slot is left. The slot
// values come in the order E1, S2, E2, S1, not in day order; since all are int, a swapped call
// would still compile.
int PRO_LECTRJ::revisarHorarios(const QDateTime& punch, int turno, const QDate& hoy, int E1, int S2, int E2, int S1,
                                bool descanso)
{
    cHorario& h = *m_horario;
    const QDate dia = punch.date(); // the work date: the pass gives the punch on it
    const int wd = dia.dayOfWeek();
    // The clock time on the calendar day, while the limits below are built on the work date. For a
    // night shift of Monday punched on Tuesday at 06:00, t is Tuesday 06:00.
    const QDateTime t(hoy, punch.time());
    bool x = false, hayCS = false, hayCE = false;
    const int ent = h.ObtenerHorario(wd, turno, 1, x);
    const int sal = h.ObtenerHorario(wd, turno, 2, x);
    const int cs = h.ObtenerHorario(wd, turno, 3, hayCS);
    const int ce = h.ObtenerHorario(wd, turno, 4, hayCE);
    // Without meal times the day has only the entry and the final exit, slots 1 and 4.
    const bool sencillo = cs == 0 && ce == 0;
    // On a rest day, with an open shift or with IR_NOVALIT "P", the clock time is ignored and the
    // first free slot after the last stored one is taken. With entry and meal exit stored, the
    // result is 3; once the final exit is stored with meal times set, it is 0.
    if (descanso || h.HorarioAbierto(turno) || ConfigEmpresa().IR_NOVALIT == QLatin1String("P")) {
        if (sencillo) return (E1 && !S2) ? 4 : 1;
        if (!E1 && !S1 && !E2 && !S2) return 1;
        if (S2) return 0;
        if (E2) return 4;
        if (S1) return 3;
        return 2;
    }
    // Amounts to: meal exit stored, meal return and final exit empty. The next punch is then the
    // return, whatever the time.
    if (h.HorarioAbiertoComida(turno) && (S1 || E2 || S2) && !E2 && !S2) return 3;
    const QDateTime base = dia.startOfDay();
    const QDateTime dEnt = base.addSecs(ent);
    QDateTime dSal = base.addSecs(sal), dCS = base.addSecs(cs), dCE = base.addSecs(ce);
    // An exit earlier than the entry belongs to the next day: for 22:00 to 06:00 the exit moves
    // forward one day, unless EntradaNextDay holds for the shift.
    if (dEnt > dSal && !h.EntradaNextDay(turno)) dSal = dSal.addDays(1);
    const int anticipo = int(ConfigEmpresa().ETANTICIP) * 60;
    // Exits may come ETANTICIP minutes early: with 15, an 18:00 exit is accepted as one from
    // 17:45.
    dSal = dSal.addSecs(-anticipo);
    if (sencillo) return t < dSal ? 1 : 4;
    // Meal times before the entry belong to the next day, such as 02:00 in a shift starting at
    // 22:00. They are compared before the early minutes are taken off; otherwise a meal soon after
    // the entry could fall before it and jump a day.
    if (dCE < dEnt) dCE = dCE.addDays(1);
    if (dCS < dEnt) dCS = dCS.addDays(1);
    dCS = dCS.addSecs(-anticipo);
    dCE = dCE.addSecs(-anticipo);
    // With 08:00, meal 13:00 to 14:00, exit 18:00 and 15 early minutes: before 12:45 is slot 1,
    // before 13:45 slot 2, before 17:45 slot 3, later slot 4. A punch exactly on a limit takes the
    // later slot. Stored slots play no part here, so checar must test whether the slot is already
    // filled.
    if (t < dCS) return 1;
    if (t < dCE) return 2;
    if (t < dSal) return 3;
    return 4;
}

QString PRO_LECTRJ::ImprimeObservaciones(int E1, int S1, int E2, int kind, bool corrido)
{
    const QString nl = QStringLiteral("\r\n");
    QString s;
    // kind uses its own numbering, not the slot numbers; checar translates with kinds. An entry,
    // kind 1, gives no note.
    if (kind == 3) {
        if (!E1) s = QStringLiteral("Salida registrada sin hora de entrada");
    } else if (kind == 2) {
        if (!E1) s += QStringLiteral("- Sin registro de entrada") + nl;
        // A shift worked straight through has no meal punches, so only the missing entry is noted.
        if (!corrido) {
            if (!S1) s += QStringLiteral("- Sin registro de salida a comer") + nl;
            if (!E2) s += QStringLiteral("- Sin registro de regreso de comida");
        }
    } else if (kind == 4) {
        if (!E1) s += QStringLiteral("- Sin registro de entrada") + nl;
        if (!S1) s += QStringLiteral("- Entrada registrada sin hora de salida");
    }
    return s;
}

void PRO_LECTRJ::checar(long emp, const QDateTime& now, const QDate& hoy, bool inactivo, int ccto, int depto,
                        int puesto, int turnoEmp, bool turnoEmpleado, const QString& diasDesc)
{
    const tConfigEmpresa& c = ConfigEmpresa();
    cHorario& h = *m_horario;
    h.Leer();
    // m_bloqueo outlives the pass, and its remark and late count are used below even for exits,
    // when aplicarBloqueo does not run. Without this call the previous person's state could reach
    // this punch.
    m_bloqueo->nuevaPasada();
    int turno = turnoEmp;
    const QDate fecha = RutinasAsistencia::ProcessDayNew(emp, now, ccto, depto, puesto, turno, turnoEmpleado, turno);
    m_fechaTrabajo = fecha;
    // The work date with the clock time, not the real moment after midnight on a night shift. now
    // stays the real moment.
    const QDateTime punch(fecha, now.time());
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH = ")
                                       + Sql::sqlDate(fecha),
                                   {qlonglong(emp)}, {m_modulo, QStringLiteral("picTab_GotFocus")});
    if (!rs.ok()) return;
    rs.detach(); // the day row is read while the punch is written
    // Slot n lives in v[n - 1]; grabar's column list follows the same order.
    int v[4] = {0, 0, 0, 0}; // entry, meal exit, meal return, final exit
    bool variable = false, turnoMarcado = false;
    const bool insertar = rs.eof();
    // The shift by TURNO_POR; an update re-chooses it only while the day has no entry.
    auto elegir = [&](const QDateTime& cuando) {
        // "C" looks the shift up by ccto and depto, "P" by puesto, and other values use the
        // employee's own shift. A failed lookup also falls back to it, and turnoEmpleado overrides
        // whatever was found.
        const QString por = c.TURNO_POR.trimmed().toUpper();
        bool hallado = false;
        if (por == QLatin1String("C")) {
            tbCCtos cc(&h);
            if (cc.Buscar(ccto, depto, cuando)) {
                turno = cc.IDTURNO;
                variable = cc.bDescansoVariable;
                hallado = true;
            }
        } else if (por == QLatin1String("P")) {
            tbPuestos pu(&h);
            if (pu.Buscar(puesto, cuando)) {
                turno = pu.m_IDTURNO;
                variable = pu.m_PDESCVARIABLE;
                hallado = true;
            }
        } else {
            hallado = true;
        }
        if (!hallado || (por != QLatin1String("C") && por != QLatin1String("P"))) turno = turnoEmp;
        if (turnoEmpleado) turno = turnoEmp;
        return hallado;
    };
    if (!insertar) {
        v[0] = int(rs.toLong(QStringLiteral("REG_ENTRADA1")));
        v[1] = int(rs.toLong(QStringLiteral("REG_SALIDA1")));
        v[2] = int(rs.toLong(QStringLiteral("REG_ENTRADA2")));
        v[3] = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
        turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
        // The day has a row but no entry, so the shift is chosen again, with the calendar day.
        // turnoMarcado makes grabar write REG_TURNO on this update; a failed lookup leaves the
        // stored shift in the row.
        if (v[0] == 0) turnoMarcado = elegir(QDateTime(hoy, now.time()));
    } else {
        elegir(punch);
    }
    if (v[3] && !reemplazaSalidaFinal()) {
        MsgError(QStringLiteral("NO SE PERMITEN MÁS REGISTROS EN ESTE TURNO"));
        return;
    }
    // Reached only on screens that allow a final exit to be replaced. A shift that does not accept
    // it refuses the punch but still leaves an audit row marked not valid, with slot 0.
    if (v[3] && !h.UltimaChecada(turno)) {
        MsgError(QStringLiteral("NO SE PERMITEN MÁS REGISTROS EN ESTE TURNO"));
        m_auditoria->Agregar(emp, now, long(RutinasAsistencia::Time2Int(now, 0)) * 10, 1, 0, false, fecha,
                             QStringLiteral("0"), QString());
        if (!soloAcceso()) lblObs2->setText(QStringLiteral("REGISTRO CORRECTO"));
        return;
    }
    m_descansos->parametros().TURNO_POR = c.TURNO_POR;
    m_descansos->Leer(fecha, emp, true);
    std::vector<bool> desc;
    int laborables = 0;
    bool flotante = false;
    m_descansos->BuscarLECTOR(emp, fecha, fecha, diasDesc, ccto, depto, desc, laborables, flotante, puesto);
    // An empty result counts as a working day.
    const bool descanso = !desc.empty() && desc[0];
    Q_UNUSED(variable);
    m_excepcion.clear();
    if (turno == 0) {
        MsgError(enPalabras(QStringLiteral("El empleado no tiene horario establecido. Por favor verifique con su supervisor.")));
        tmr3sec->start();
        return;
    }
    // Arguments go as v[0], v[3], v[2], v[1] to match the parameter order E1, S2, E2, S1.
    const int slot = revisarHorarios(punch, turno, hoy, v[0], v[3], v[2], v[1], descanso);
    if (slot == 0) {
        MsgError(QStringLiteral("No existe horario para este día de la semana"));
        tmr3sec->start();
        return;
    }
    const int wd = punch.date().dayOfWeek();
    // Indexed by slot: entry 1 stays 1, meal exit 2 becomes 3, meal return 3 becomes 4, final exit
    // 4 becomes 2. getExepcion and ImprimeObservaciones expect these numbers.
    const int kinds[5] = {0, 1, 3, 4, 2};
    const bool entrada = slot == 1 || slot == 3;
    bool ya = v[slot - 1] != 0, excepcion = false;
    int minTarde = 0;
    const int hhmm10 = RutinasAsistencia::Time2Int(now, 1);
    QDateTime audFecha = now;
    // Lets a later exit replace the stored one: after 18:00, a punch at 18:40 becomes the final
    // exit.
    if (slot == 4 && ya && reemplazaSalidaFinal() && h.UltimaChecada(turno)) ya = false;
    if (!ya) {
        const QDateTime t(hoy, now.time());
        if (slot == 3 && v[2] == 0 && h.ComidaMinutos(turno) > 0 && h.TurnoOpcional(turno) >= 1 && v[1]) {
            const int comida = (RutinasAsistencia::Int2Seg(hhmm10, 1) - RutinasAsistencia::Int2Seg(v[1], 1)) / 60;
            // Asked before turno may change, so the exception is judged by the shift the person
            // started with.
            excepcion = h.getExepcion(t, wd, 4, m_excepcion, turno, fecha, minTarde);
            // A meal from 13:00 to 14:20 is 80 minutes; if the shift allows 60, the day moves to
            // the optional shift. The row is updated here because grabar leaves REG_TURNO alone on
            // an update unless turnoMarcado is set.
            if (cambiaTurnoOpcional() && comida > h.ComidaMinutos(turno)) {
                turno = h.TurnoOpcional(turno);
                if (!insertar)
                    kv::sql::ejecutar(QStringLiteral("UPDATE [Registro Movimientos] SET REG_TURNO = ? WHERE REG_FCH = ")
                                          + Sql::sqlDate(fecha) + QStringLiteral(" AND REG_EMPCVE = ?"),
                                      {turno, qlonglong(emp)}, {m_modulo, QStringLiteral("picTab_GotFocus")});
            }
        } else if (!(slot == 4 && v[3])) {
            excepcion = h.getExepcion(t, wd, kinds[slot], m_excepcion, turno, fecha, minTarde);
        }
        if (entrada && minTarde > 0) alRetardo(emp, slblEmpleado->text(), minTarde);
        // alRetardo was called first so that it also hears of refused entries. A refusal leaves
        // before grabar, so the slot stays empty.
        if (entrada && !aplicarBloqueo(emp, ccto, depto, turno, now, minTarde)) return;
        if (!(slot == 4 && v[3]) && !soloAcceso()) {
            const bool corrido = h.esHorarioCorrido(turno, wd);
            lblObs2->setText(ImprimeObservaciones(v[0], v[1], v[2], kinds[slot], corrido));
        }
        v[slot - 1] = hhmm10;
        if (slot == 4) {
            tbCCtos cc(&h);
            if (cc.Buscar(ccto, depto) && cc.CTOPECHECADA) {
                bool hay = false;
                const int S = h.ObtenerHorario(wd, turno, 2, hay);
                const int E = h.ObtenerHorario(wd, turno, 1, hay);
                // Asked a second time because the entry lookup overwrote hay; the test below needs
                // to know whether the exit exists.
                h.ObtenerHorario(wd, turno, 2, hay);
                const int offset = E > S ? 1 : 0;
                const QDateTime dS = fecha.startOfDay().addDays(offset).addSecs(S);
                // punch carries the work date, so for a shift ending the next day conOffset moves
                // it forward to be comparable with dS.
                if (hay && punch <= dS.addSecs(qint64(c.IC_TMINHRA) * 3600)) {
                    const QDateTime conOffset = punch.addDays(offset);
                    if (conOffset > dS.addSecs(qint64(cc.CTOPEMINUTOS) * 60)) {
                        const qint64 m = dS.secsTo(conOffset) / 60;
                        // Brings a late exit back to within CTOPEMINUTOS of the scheduled one.
                        // With exit 18:00, a limit of 10 and a punch at 18:25, m is 25, r is 25 %
                        // 11 = 3, and 18:03 is stored. The remainder lies between 0 and the limit.
                        const qint64 r = m % (cc.CTOPEMINUTOS + 1);
                        v[3] = RutinasAsistencia::Time2Int(dS.addSecs(r * 60).time(), 1);
                    }
                    audFecha = punch;
                }
            }
        }
    }
    // The real clock time with the slot as last digit: a time value of 815 in slot 4 gives 8154.
    // It comes from now, so a shortened exit in v[3] does not alter it.
    const long audHora = long(RutinasAsistencia::Time2Int(now, 0)) * 10 + slot;
    // A slot that was already filled is passed as 0 and not valid: the attempt is audited and the
    // day row is left as it was.
    if (!grabar(insertar, emp, fecha, ya ? 0 : slot, v, turno, turnoMarcado, ccto, depto, audFecha, int(audHora), !ya))
        return;
    // Must come before ImprimeMensje, which shows m_excepcion; the lock's remark takes the place
    // of the schedule exception.
    if (!m_bloqueo->observacion.isEmpty()) m_excepcion = m_bloqueo->observacion;
    if (ya) {
        if (entrada) {
            MsgError(QStringLiteral("LA ENTRADA YA FUE REGISTRADA"));
            PrintTime(slblEntrada, lecHoraSlot(fecha, v[2] ? v[2] : v[0]), kLecRojo);
        } else {
            MsgError(QStringLiteral("LA SALIDA YA FUE REGISTRADA"));
            PrintTime(slblSalida, lecHoraSlot(fecha, v[3] ? v[3] : v[1]), kLecRojo);
            PrintTime(slblEntrada, lecHoraSlot(fecha, v[2] ? v[2] : v[0]), kLecGris);
        }
        return;
    }
    if (entrada) {
        // Reached by an inactive employee only when the setting read in pasada permits it. The
        // entry is already stored, so the message sends the person on instead of refusing.
        if (inactivo) {
            MsgError(enPalabras(QStringLiteral("Empleado Dado de BAJA")));
            colorTerminal(lblObs, kLecRojo);
            lblObs->setText(enPalabras(QStringLiteral("La entrada fue registrada, por favor pase a recursos humanos")));
        } else {
            ImprimeMensje(true, excepcion);
        }
        PrintTime(slblEntrada, now, kLecNegro);
        slblSalida->clear();
    } else {
        ImprimeMensje(false, excepcion);
        PrintTime(slblSalida, now, kLecNegro);
        // Shows the entry that pairs with this exit. With 08:00, 13:00, 14:00 and 18:00, the exit
        // at 13:00 shows 08:00 and the one at 18:00 shows 14:00.
        PrintTime(slblEntrada, lecHoraSlot(fecha, (v[3] && v[2]) ? v[2] : v[0]), kLecGris);
    }
    despuesDeChecar();
}

bool PRO_LECTRJ::aplicarBloqueo(long emp, int ccto, int depto, int turno, const QDateTime& now, int minTarde)
{
    m_bloqueo->verificaFiltrosBloqueo(false);
    nRecordset b = kv::sql::abrir(QStringLiteral("SELECT NNOMI, NCL, RET_NUM, RET_BLOQUEO, RET_FECHA FROM [CATALOGO EMPLEADOS] "
                                                 "WHERE NTRAB = ?"),
                                  {qlonglong(emp)}, {m_modulo, QStringLiteral("picTab_GotFocus")});
    // If the lock data cannot be read, or the employee has no row, the entry is let through.
    if (!b.ok()) return true;
    b.detach(); // a new period clears the lock and audits it while the row is still used
    if (b.eof()) return true;
    QDateTime retFecha = b.toDateTime(QStringLiteral("RET_FECHA"));
    bool bloqueo = b.toBool(QStringLiteral("RET_BLOQUEO"));
    int num = int(b.toLong(QStringLiteral("RET_NUM")));
    // Runs before the lateness test, so a change of period is handled on punctual entries too.
    // Years up to 1900 are treated as no date.
    if (retFecha.isValid() && retFecha.date().year() > 1900) m_bloqueo->ValidarPeriodo(now, retFecha, emp, bloqueo, num);
    // Only late entries can be refused; a person who arrives on time gets in even with the lock
    // set.
    if (minTarde <= 0) return true;
    const int r = m_bloqueo->verificaBloqueo(emp, long(b.toLong(QStringLiteral("NNOMI"))), ccto, depto,
                                             long(b.toLong(QStringLiteral("NCL"))), turno, num, now, minTarde, bloqueo);
    if (r != 0) {
        MsgError(m_bloqueo->mensaje);
        colorTerminal(lblObs, kLecRojo);
        lblObs->setText(m_bloqueo->aviso);
        return false;
    }
    return true;
}

// The day row and its audit row in one transaction. A row that appeared since it was read (a
// punch at another workstation) is updated in the chosen slot, not overwritten. slot 0 writes
// the audit row only.
bool PRO_LECTRJ::grabar(bool insertar, long emp, const QDate& fechaRow, int slot, int v[4], int turno,
                        bool turnoMarcado, int ccto, int depto, const QDateTime& audFecha, int audHora, bool valido)
{
    // Called before the transaction opens, so what the hook writes is already there when the row
    // is looked up again below.
    if (auto& f = lecAntesDeGrabar()) f();
    return kv::inTransaction(kv::cnn(), [&] {
        if (slot > 0) {
            bool ins = insertar;
            // Only a planned insert has to look again; an update writes its own slot and leaves
            // the others alone.
            if (ins) {
                nRecordset r = kv::sql::abrir(QStringLiteral("SELECT REG_EMPCVE FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? "
                                                             "AND REG_FCH = ")
                                                  + Sql::sqlDate(fechaRow),
                                              {qlonglong(emp)}, {m_modulo, QStringLiteral("picTab_GotFocus")});
                if (!r.ok()) return false;
                ins = r.eof();
                if (!ins) turnoMarcado = false;
            }
            tSqlMake m;
            m.Inicializa(QStringLiteral("Registro Movimientos"), ins ? tSqlMake::Insert : tSqlMake::Update);
            m.AddKey(QStringLiteral("REG_FCH"), fechaRow, true, tSqlMake::Date);
            m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(emp));
            // Columns left out take their defaults on a new row (0, no date); an update writes
            // only the chosen slot, so the day's holiday and meal marks survive the punch.
            if (slot == 1) m.Add(QStringLiteral("REG_FECHAENT"), fechaRow, true, tSqlMake::Date);
            if (ins || turnoMarcado) m.Add(QStringLiteral("REG_TURNO"), turno, true);
            if (ins) {
                m.Add(QStringLiteral("REG_CCTO"), ccto, true);
                m.Add(QStringLiteral("REG_DEPTO"), depto, true);
            }
            const char* casillas[4] = {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2"};
            // A new row gets all four slots; an update in slot 4 writes REG_SALIDA2 alone.
            for (int i = 0; i < 4; ++i)
                if (ins || i == slot - 1) m.Add(QString::fromLatin1(casillas[i]), v[i], true);
            // Only a negative result counts as failure. Leaving with false makes grabar return
            // false, and checar then shows no confirmation.
            if (m.Execute() < 0) return false;
        }
        // A late arrival is counted only with its punch.
        if (!m_bloqueo->cuentaRetardo()) return false;
        // Runs for slot 0 as well, so attempts on a filled slot are kept. Its result decides the
        // outcome of the whole transaction.
        return m_auditoria->Agregar(emp, audFecha, audHora, 1, 0, valido, fechaRow, QStringLiteral("0"), QString());
    });
}

} // namespace kv::devices

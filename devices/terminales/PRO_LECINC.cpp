/*
 * Turns one reading of a card or number into the start or the end of an absence during the working
 * day. The work is done in pasada: it decodes the entry, checks the person, reads the last
 * incidence of the day, decides from it whether to open or close, writes, and leaves an audit row.
 * The other methods paint or clear the screen, and the constructor loads the settings and the
 * concept name that the readings use. Hours travel as seconds of the day, with -1 for none, and
 * become stored codes just before the write.
 */
#include "devices/terminales/PRO_LECINC.h"
#include "core/Registro.h"

#include "controls/NewModule.h"
#include "core/Ajustes.h"
#include "core/Db.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tCacheIncidencias.h"
#include "core/tConfigEmpresa.h"
#include "devices/terminales/RelojTerminal.h"
#include "engine/RutinasAsistenciaMotor.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QTimer>

namespace kv::devices {

namespace {
const QString kIncModulo = QStringLiteral("PRO_LECINC");
// A stored time code as seconds of the day; -1 when not set.
int incSegCodigo(int v)
{
    // An end still to come is stored as 0, so it must not turn into second 0, which is midnight;
    // -1 keeps the two apart.
    return v > 0 ? RutinasAsistencia::Int2Seg(v, 1) : -1;
}
void incHora(QLabel* l, int seg, const QColor& c)
{
    // Five characters of the text stay, as in 14:35. A negative hour prints dashes, so an
    // incidence without its end can be painted too.
    l->setText(seg >= 0 ? RutinasAsistencia::Hora2Str(QTime(0, 0).addSecs(seg)).remove(5, 3) /* without its seconds */
                        : QStringLiteral("   --:--:--"));
    colorTerminal(l, c);
}
int incCodigo(const QTime& t)
{
    const int v = RutinasAsistencia::Time2Int(t, 1);
    return v == 1 ? 11 : v; // midnight must not read as "not set"
}
} // namespace

PRO_LECINC::PRO_LECINC(QWidget* parent) : PantallaTerminal(kIncModulo, parent)
{
    etiquetaTerminal(this, "lblClave", {20, 125, 300, 22}, 10, QStringLiteral("Clave"));
    lblNumTar = etiquetaTerminal(this, "lblNumTar", {330, 150, 100, 40});
    etiquetaTerminal(this, "lblCapEntrada", {20, 195, 200, 20}, 10, QStringLiteral("Entrada"));
    etiquetaTerminal(this, "lblCapSalida", {240, 195, 200, 20}, 10, QStringLiteral("Salida"));
    slblEntrada = etiquetaTerminal(this, "slblEntrada", {20, 215, 200, 40}, 20);
    slblSalida = etiquetaTerminal(this, "slblSalida", {240, 215, 200, 40}, 20);
    for (QLabel* l : {slblEntrada, slblSalida}) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(239, 242, 247));
        l->setPalette(p);
    }
    etiquetaTerminal(this, "lblCapNombre", {20, 260, 460, 20}, 10, QStringLiteral("Nombre"));
    slblEmpleado = etiquetaTerminal(this, "slblEmpleado", {20, 280, 460, 35}, 16);
    // Room for three lines of the longest refusal at 28 pt, as wide as the photo lets it.
    slblMensaje = etiquetaTerminal(this, "slblMensaje", {20, 318, 530, 140}, 32);
    slblMensaje->setWordWrap(true);
    etiquetaTerminal(this, "lblCapConcepto", {20, 458, 460, 18}, 10, QStringLiteral("Concepto de incidencia"));
    lblObs = etiquetaTerminal(this, "lblObs", {20, 476, 530, 50}, 32);
    sFoto = etiquetaTerminal(this, "sFoto", {560, 150, 200, 240});
    sFoto->setScaledContents(true);
    etiquetaTerminal(this, "Label1", {20, 532, 760, 30}, 12, QStringLiteral("Deslice su tarjeta por el lector"));

    m_incidencias = std::make_unique<tCacheIncidencias>();
    m_incidencias->Leer();
    slblMensaje->clear();
    slblEmpleado->clear();
    ConfigEmpresa().Leer();
    // New incidences are stored with this concept. It is copied here once, so a later change of
    // the setting reaches this window when it is opened again.
    m_iConcIncidencia = int(ConfigEmpresa().CIPREDET);
    // A terminal opens unattended: the missing setting stays written on the screen, not in a box
    // that nobody at the terminal should have to answer.
    lblAviso = etiquetaTerminal(this, "lblAviso", {20, 60, 760, 40}, 10);
    lblAviso->setWordWrap(true);
    colorTerminal(lblAviso, QColor(255, 0, 0));
    if (m_iConcIncidencia == 0)
        lblAviso->setText(QStringLiteral("No ha indicado el concepto de incidencia predeterminado. Menú ") + kv::menu::ruta::ParametrosSistema
                          + QStringLiteral(", (Reloj checador)."));
    else if (m_incidencias->Buscar(m_iConcIncidencia))
        m_concepto = m_incidencias->Nombre;
    iniciaMarco();
}

// Defined here and not in the header, because unique_ptr needs the complete tCacheIncidencias to
// delete it and the header merely declares that class.
PRO_LECINC::~PRO_LECINC() = default;

// Readies the screen for the next person, and is also the answer to an entry that cannot be read.
// It leaves lblAviso alone, so the warning about the missing concept survives the readings. The
// message keeps its colour here; MsgError and ImprimeMensje each set their own before writing.
void PRO_LECINC::ReiniciaControles()
{
    colorTerminal(slblMensaje, slblMensaje->palette().color(QPalette::WindowText), 32);
    stxtEmpleado->clear();
    for (QLabel* l : {slblEmpleado, slblMensaje, slblEntrada, slblSalida, lblNumTar, lblObs}) l->clear();
    sFoto->clear();
    m_mostrado = false;
}

// Shows a refusal in red, with a size that shrinks as the text grows: TARJETA INVALIDA (16
// characters) gets 32 pt, NO EXISTE EL EMPLEADO (21) gets 28, and texts over 50 get 18. It does
// not stop the reading; the caller has to return.
void PRO_LECINC::MsgError(const QString& text)
{
    const int n = int(text.size());
    colorTerminal(slblMensaje, QColor(255, 0, 0), n > 50 ? 18 : n > 20 ? 28 : 32);
    slblMensaje->setText(text);
    QApplication::beep();
}

void PRO_LECINC::ImprimeMensje(bool inicio)
{
    // Colour and size are set again because an earlier refusal may have left the label red and
    // smaller.
    colorTerminal(slblMensaje, QColor(0, 0, 0), 34);
    // The start of an incidence is the employee leaving.
    slblMensaje->setText(inicio ? QStringLiteral("SALIDA REGISTRADA") : QStringLiteral("ENTRADA REGISTRADA "));
}

void PRO_LECINC::presentaFoto(long empleado)
{
    if (m_fotos.isEmpty()) return;
    const QString f = DirectorioFotografias(empleado);
    // Without a picture for this person the label is emptied, or the face of the previous one
    // would stay beside the new name.
    if (!f.isEmpty()) sFoto->setPixmap(QPixmap(f));
    else sFoto->clear();
}

void PRO_LECINC::pasada()
{
    const QDateTime now = terminal::ahora();
    const tConfigEmpresa& c = ConfigEmpresa(); // as loaded at sign-in: no reload per reading
    m_mostrado = true;
    m_perdioFoco = 0;
    tmr3sec->stop();
    // The destructor gives the focus back on whichever return pasada takes, so a new early exit
    // needs no call of its own.
    struct Fin {
        PRO_LECINC* w;
        ~Fin() { w->RegresaFoco(); }
    } fin{this};
    const kv::sql::Donde donde{kIncModulo, QStringLiteral("picTab_GotFocus")};

    const QString texto = stxtEmpleado->text().trimmed();
    const qlonglong n = texto.toLongLong();
    // toLongLong gives 0 for an empty or non-numeric text, so such entries just clear the screen,
    // as does a typed 0.
    if (n == 0) return ReiniciaControles();
    long emp = 0, tarjeta = 0;
    const bool porTarjeta = c.BATCH_CAM != 0;
    if (!porTarjeta) {
        const int d = c.NDIGTAR;
        if (d > 0) {
            // The last NDIGTAR digits are the card number and the rest is the employee. With 2
            // digits, div is 100 and 12305 gives employee 123 and card 5. An entry below div has
            // no employee part and is dropped.
            qlonglong div = 1;
            for (int i = 0; i < d; ++i) div *= 10;
            if (n < div) return ReiniciaControles();
            emp = long(n / div);
            tarjeta = long(n - qlonglong(emp) * div);
        } else {
            emp = long(n);
        }
        // The field is rewritten with the employee alone, padded with zeros to NDIGEMP digits; the
        // card part goes to its own label, 5 showing as 05 with 2 digits.
        stxtEmpleado->setText(QString::number(emp).rightJustified(c.NDIGEMP, QLatin1Char('0')));
        lblNumTar->setText(d > 0 ? QString::number(tarjeta).rightJustified(d, QLatin1Char('0')) : QString());
    } else {
        tarjeta = long(n);
    }
    const long terminal = kv::GetSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0).toInt();
    // The restriction applies when this machine has a terminal number. A person without an
    // assigned terminal passes on any of them.
    if (terminal > 0) {
        const long clave = porTarjeta ? (c.BATCH_CAM >= 2 ? 0 : tarjeta) : emp;
        const long suya = RutinasAsistencia::EmpleadoTerminalClave(clave);
        if (suya > 0 && suya != terminal) {
            slblEmpleado->setText(RutinasAsistencia::EmpleadoNombre(clave));
            return MsgError(QStringLiteral("NO TIENE AUTORIZADO CHECAR EN ESTA TERMINAL"));
        }
    }
    slblMensaje->clear();
    lblObs->clear();
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTURNO,NCCTO,NNOM,NNTAR,NDEP,NVIGENTE,NTRAB FROM [CATALOGO EMPLEADOS] WHERE ")
                                       + (porTarjeta ? QStringLiteral("NNTAR = ?") : QStringLiteral("NTRAB = ?")),
                                   {qlonglong(porTarjeta ? tarjeta : emp)}, donde);
    if (!rs.ok()) return;
    rs.detach(); // the punch is written while the employee's row is still used
    if (rs.eof()) return MsgError(QStringLiteral("NO EXISTE EL EMPLEADO"));
    // In card mode emp is still 0 at this point; the queries and writes below need the employee
    // number from the row.
    emp = long(rs.toLong(QStringLiteral("NTRAB")));
    presentaFoto(emp);
    slblEmpleado->setText(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')));
    if (!porTarjeta && c.NDIGTAR > 0) {
        const long guardada = long(rs.toLong(QStringLiteral("NNTAR")));
        // A higher card number replaces the stored one, which retires the older cards: with 2
        // stored, reading 3 saves 3, and from then on 2 is refused. The update stands outside the
        // later transaction, so it remains even if the reading is refused further down.
        if (tarjeta != guardada) {
            if (guardada > tarjeta) return MsgError(QStringLiteral("TARJETA INVALIDA"));
            kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNTAR = ? WHERE NTRAB = ?"),
                              {qlonglong(tarjeta), qlonglong(emp)}, donde);
        }
    }
    // Someone no longer active is refused unless PER_CHKBJ is 1.
    if (!rs.toBool(QStringLiteral("NVIGENTE")) && NewModule::ValEntero(c.PER_CHKBJ) != 1)
        return MsgError(QStringLiteral("EMPLEADO DADO DE BAJA"));
    if (!slblMensaje->text().isEmpty()) return;

    const int ccto = int(rs.toLong(QStringLiteral("NCCTO"))), depto = int(rs.toLong(QStringLiteral("NDEP")));
    const int turno = int(rs.toLong(QStringLiteral("NTURNO")));
    // The incidence belongs to the working day, which may differ from the calendar date of the
    // reading.
    const QDate trabajo = RutinasAsistencia::ProcessDayIncidencia(emp, now, ccto, depto);
    // Within the day the highest INC_REG comes first, so the first row is the latest incidence,
    // the one that decides between opening and closing.
    nRecordset ri = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE = ? AND INC_FECHA = ")
                                       + Sql::sqlDate(trabajo) + QStringLiteral(" ORDER BY INC_FECHA, INC_REG DESC"),
                                   {qlonglong(emp)}, donde);
    if (!ri.ok()) return;
    ri.detach(); // read on while the incidence is written
    // These values describe a day without incidences: no hours and number 0, from which the first
    // record gets number 1.
    int iniPrev = -1, finPrev = -1, numero = 0, clase = 0;
    QDate fechaInc = trabajo;
    if (!ri.eof()) {
        iniPrev = incSegCodigo(int(ri.toLong(QStringLiteral("INC_HINICIO"))));
        finPrev = incSegCodigo(int(ri.toLong(QStringLiteral("INC_HFIN"))));
        fechaInc = ri.toDate(QStringLiteral("INC_FECHA"));
        numero = int(ri.toLong(QStringLiteral("INC_REG")));
        clase = int(ri.toLong(QStringLiteral("INC_CONCVE")));
    }
    // Waiting test: a reading within ETESPERA minutes of the last start or end is a repeat.
    const int ahoraSeg = terminal::segundosDelDia(now);
    bool repetida = false;
    for (int prev : {iniPrev, finPrev}) {
        if (prev < 0) continue;
        // A negative difference means midnight passed in between. With the last start at 23:58 and
        // a reading at 00:01, 60 - 86280 + 86400 gives 180 seconds, a repeat when ETESPERA is 3 or
        // more. The limit itself still counts as a repeat.
        int trans = ahoraSeg - prev;
        if (trans < 0) trans += 86400;
        if (qint64(c.ETESPERA) * 60 >= trans) repetida = true;
    }
    bool inicio;
    int iniSeg = iniPrev, finSeg = finPrev;
    // Three cases: no start opens a record, a start with its end opens the next one, and a start
    // without an end is closed. Closing keeps numero, because the final update finds the row by
    // it.
    if (iniPrev < 0) {
        inicio = true;
        // A last record without a start (captured elsewhere) keeps its number: open the next one.
        numero = numero == 0 ? 1 : numero + 1;
        iniSeg = ahoraSeg;
    } else if (finPrev >= 0) {
        inicio = true;
        ++numero;
        iniSeg = ahoraSeg;
        finSeg = -1;
    } else {
        inicio = false;
        finSeg = ahoraSeg;
    }
    // When the last record has a concept of TIPOMOV 4 or more, it is not closed by a reading; a
    // new one is opened instead. If record 2 was about to be closed, numero becomes 3. If the
    // branch above already chose to open, numero has been raised there and must not go up twice.
    if (!ri.eof() && m_incidencias->Buscar(clase) && m_incidencias->TIPOMOV >= 4 && !(inicio && iniPrev < 0)) {
        if (!inicio) ++numero;
        inicio = true;
        iniSeg = ahoraSeg;
        finSeg = -1;
    }
    if (turno == 0) {
        MsgError(QStringLiteral("El empleado no tiene horario establecido, por favor verifique con su supervisor"));
        tmr3sec->start();
        return;
    }
    if (!fechaInc.isValid()) fechaInc = now.date();
    // A repeat writes nothing, neither incidence nor audit row, and shows the stored hours in red.
    // The decision above is reused: had this reading been about to open, the last thing registered
    // was an end; otherwise it was a start.
    if (repetida) {
        if (inicio) {
            MsgError(QStringLiteral("EL FIN DE LA INCIDENCIA YA FUE REGISTRADO"));
            incHora(slblEntrada, iniPrev, QColor(255, 0, 0));
            incHora(slblSalida, finPrev, QColor(255, 0, 0));
        } else {
            MsgError(QStringLiteral("EL INICIO DEL LA INCIDENCIA YA FUE REGISTRADO"));
            incHora(slblEntrada, iniPrev, QColor(255, 0, 0));
        }
        return;
    }
    // incCodigo keeps an hour at midnight distinguishable from an empty one when the row is read
    // back.
    const int codigoIni = incCodigo(QTime(0, 0).addSecs(iniSeg));
    const int codigoFin = inicio ? 0 : incCodigo(QTime(0, 0).addSecs(finSeg));
    // An incidence needs a day row with its first entry stored; without one nothing is opened or
    // closed.
    nRecordset rd = kv::sql::abrir(QStringLiteral("SELECT Reg_IniPer, Reg_MinPer FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? "
                                                  "AND REG_FCH = ")
                                       + Sql::sqlDate(fechaInc) + QStringLiteral(" AND REG_ENTRADA1 > 0"),
                                   {qlonglong(emp)}, donde);
    if (!rd.ok()) return;
    rd.detach(); // read on while the day and the incidence are written
    if (rd.eof()) {
        MsgError(QStringLiteral("EL EMPLEADO NO REGISTRO SU ENTRADA A LA EMPRESA"));
    } else {
        // The day row and the incidence record together: a failed insert leaves no permit half-open.
        const bool ok = kv::inTransaction(kv::cnn(), [&] {
            const QString dia = Sql::sqlDate(fechaInc);
            // Opening marks the permit on the day row and inserts the incidence with end 0, which
            // the next reading takes as still open. A negative result from ejecutar makes the step
            // fail.
            if (inicio) {
                if (kv::sql::ejecutar(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_IniPer = ? WHERE REG_FCH = ") + dia
                                          + QStringLiteral(" AND REG_EMPCVE = ?"),
                                      {codigoIni, qlonglong(emp)}, donde)
                    < 0)
                    return false;
                return kv::sql::ejecutar(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_FECHA, INC_EMPCVE, INC_REG, "
                                                        "INC_HINICIO, INC_HFIN, INC_CONCVE, INC_USUARIO, Inc_Valor, "
                                                        "Inc_Comentario, INC_TIEMPO, INC_TIPO) VALUES (")
                                             + dia + QStringLiteral(", ?, ?, ?, 0, ?, 0, 0, '', 0, 0)"),
                                         {qlonglong(emp), numero, codigoIni, m_iConcIncidencia}, donde)
                       >= 0;
            }
            // Each hour is cut to its minute before subtracting, so 10:00:50 to 10:12:10 counts 12
            // minutes. Across midnight, 23:50 to 00:20 gives 20 - 1430 = -1410, and adding 1440
            // makes 30.
            int minutos = (finSeg / 60) - (iniSeg / 60);
            if (minutos < 0) minutos += 1440;
            // Several absences in one day add up: the new minutes go on top of those in the day
            // row read before the transaction.
            const int acumulado = int(rd.toLong(QStringLiteral("Reg_MinPer"))) + minutos;
            // Reg_IniPer returns to 0 together with the new total, so the day row no longer shows
            // a permit in course.
            if (kv::sql::ejecutar(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_MinPer = ?, Reg_IniPer = 0 WHERE REG_FCH = ")
                                      + dia + QStringLiteral(" AND REG_EMPCVE = ?"),
                                  {acumulado, qlonglong(emp)}, donde)
                < 0)
                return false;
            return kv::sql::ejecutar(QStringLiteral("UPDATE [REGISTRO INCIDENCIAS] SET INC_HFIN = ?, INC_TIEMPO = 0, INC_TIPO = 0 "
                                                    "WHERE INC_FECHA = ")
                                         + dia + QStringLiteral(" AND INC_EMPCVE = ? AND INC_REG = ?"),
                                     {codigoFin, qlonglong(emp), numero}, donde)
                   >= 0;
        });
        // After a failed write no success message is shown and no audit row is left.
        if (!ok) return;
        ImprimeMensje(inicio);
        if (inicio) {
            incHora(slblEntrada, ahoraSeg, QColor(0, 0, 0));
            slblSalida->clear();
        } else {
            incHora(slblEntrada, iniSeg, QColor(0, 0, 0));
            incHora(slblSalida, ahoraSeg, QColor(0, 0, 0));
        }
        lblObs->setText(m_concepto);
        colorTerminal(lblObs, QColor(0, 0, 0), 32);
    }
    // The audit hour is HHMM with one more digit, 1 for a start and 2 for an end: leaving at 14:35
    // gives 14351, coming back at 15:10 gives 15102.
    const long hora = long(now.time().hour() * 100 + now.time().minute()) * 10 + (inicio ? 1 : 2);
    // A reading refused for lack of an entry to work also reaches this line and is audited; the
    // earlier refusals have returned before it.
    cAuditoria().Agregar(emp, now, hora, 3, 0, true, trabajo, QStringLiteral("0"), QString());
}

} // namespace kv::devices

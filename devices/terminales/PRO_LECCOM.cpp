/*
 * Counts the meals of employees per work day in REGISTRO MOVIMIENTOS. pasada is the whole path:
 * leeEntrada splits the reading, the employee's row is fetched, a chain of checks may end the pass
 * with a message, Comida picks one of three counters by the time, and a transaction raises that
 * counter and, for an active employee, adds an audit entry. m_ultimoEmpleado carries the person
 * served last from one pass to the next, which is how an immediate repeat is refused.
 */
#include "devices/terminales/PRO_LECCOM.h"

#include "controls/NewModule.h"
#include "core/Ajustes.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/ModoInicio.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tAuditoria.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "devices/terminales/RelojTerminal.h"
#include "engine/RutinasAsistenciaMotor.h"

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
const QString kComModulo = QStringLiteral("PRO_LECCOM");
// One function shared by all PRO_LECCOM objects and built at first use; pasada skips it while it
// is empty.
std::function<void()>& comAntesDeGrabar()
{
    static std::function<void()> f;
    return f;
}
QString comPlural(long n, const char* unidad)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(unidad) + (n > 1 ? QStringLiteral("s") : QString());
}
} // namespace

PRO_LECCOM::PRO_LECCOM(QWidget* parent) : PantallaTerminal(kComModulo, parent)
{
    etiquetaTerminal(this, "lblClave", {20, 125, 300, 22}, 10, QStringLiteral("Clave"));
    lblNumTar = etiquetaTerminal(this, "lblNumTar", {330, 150, 100, 40});
    etiquetaTerminal(this, "lblCapNombre", {20, 200, 460, 20}, 10, QStringLiteral("Nombre"));
    slblEmpleado = etiquetaTerminal(this, "slblEmpleado", {20, 220, 460, 35}, 16);
    lblAnt = etiquetaTerminal(this, "lblAnt", {20, 258, 460, 24}, 12);
    // Room for three lines of the longest refusal at 32 pt, as wide as the photo lets it.
    slblMensaje = etiquetaTerminal(this, "slblMensaje", {20, 284, 530, 150}, 32);
    slblMensaje->setWordWrap(true);
    etiquetaTerminal(this, "lblCapObs", {20, 436, 460, 20}, 10, QStringLiteral("Observaciones"));
    lblObs = etiquetaTerminal(this, "lblObs", {20, 456, 740, 60}, 28);
    lblObs->setWordWrap(true);
    sFoto = etiquetaTerminal(this, "sFoto", {560, 150, 200, 240});
    sFoto->setScaledContents(true);
    etiquetaTerminal(this, "Label1", {20, 520, 760, 30}, 12, QStringLiteral("Deslice su tarjeta por el lector"));

    slblMensaje->clear();
    slblEmpleado->clear();
    lblAnt->clear();
    iniciaMarco();
}

PRO_LECCOM::~PRO_LECCOM() = default;

void PRO_LECCOM::closeEvent(QCloseEvent* e)
{
    // A screen closed and shown again accepts the person it served last.
    m_ultimoEmpleado = 0;
    PantallaTerminal::closeEvent(e);
}

void PRO_LECCOM::ReiniciaControles()
{
    // The text keeps its colour and only the size goes back to 32, which MsgError may have lowered
    // to 28.
    colorTerminal(slblMensaje, slblMensaje->palette().color(QPalette::WindowText), 32);
    stxtEmpleado->clear();
    for (QLabel* l : {slblEmpleado, lblAnt, slblMensaje, lblNumTar, lblObs}) l->clear();
    sFoto->clear();
    m_mostrado = false;
}

void PRO_LECCOM::MsgError(const QString& text)
{
    const int n = int(text.size());
    // "TARJETA INVÁLIDA" has 16 characters and stays at 32; "NO EXISTE EL EMPLEADO" has 21 and
    // drops to 28.
    colorTerminal(slblMensaje, QColor(255, 0, 0), n > 20 ? 28 : 32); // no smaller size for long texts here
    slblMensaje->setText(text);
    QApplication::beep();
}

void PRO_LECCOM::presentaFoto(long empleado)
{
    // With m_fotos empty the photo label is not touched. Otherwise an employee without a file
    // clears it, so the previous person's picture does not stay.
    if (m_fotos.isEmpty()) return;
    const QString f = DirectorioFotografias(empleado);
    if (!f.isEmpty()) sFoto->setPixmap(QPixmap(f));
    else sFoto->clear();
}

void PRO_LECCOM::setAntesDeGrabar(std::function<void()> f)
{
    comAntesDeGrabar() = std::move(f);
}

int PRO_LECCOM::Comida(const QTime& t, const int ventanas[3][2])
{
    for (int i = 0; i < 3; ++i) {
        const QTime s = RutinasAsistencia::Int2Time(ventanas[i][0]);
        const QTime e = RutinasAsistencia::Int2Time(ventanas[i][1]);
        // A start later than the end means that the window passes midnight: with 22:00 to 02:00,
        // both 23:30 and 01:00 are inside. Both ends belong to the window, and where windows
        // overlap the first one wins.
        const bool dentro = s > e ? (t >= s || t <= e) : (s <= t && t <= e);
        if (dentro) return i + 1;
    }
    // Outside the three windows the meal counts as the first, so the result stays within 1 to 3,
    // as pasada needs for the column name.
    return 1;
}

QString PRO_LECCOM::CalculaAntiguedad(const QDate& alta, const QDate& antiguedad, const QDate& baja, const QDate& hoy)
{
    // The earlier valid date of the two starts the count; a valid leaving date ends it in place of
    // today.
    QDate inicio = alta;
    if (antiguedad.isValid() && (!inicio.isValid() || antiguedad < inicio)) inicio = antiguedad;
    if (!inicio.isValid()) return {};
    const QDate ref = baja.isValid() ? baja : hoy;
    const int anios = RutinasAsistencia::YearsDiff(inicio, ref);
    // y becomes the year of the last anniversary reached: for a start on 10 March, a reference of
    // 1 May 2023 gives 2023 and one of 1 February 2023 gives 2022.
    int y = ref.year();
    if (ref.month() < inicio.month() || (ref.month() == inicio.month() && ref.day() < inicio.day())) --y;
    // A day the month lacks (29 February) runs over into the next month.
    QDate aniv = QDate(y, inicio.month(), 1).addDays(inicio.day() - 1);
    // Matters when the start lies after the reference: for 10 June 2024 against 5 June 2024 the
    // days come to -4 and are left out, where the anniversary of 2023 would give almost a year.
    if (inicio > aniv) aniv = inicio;
    // The reference day itself counts: 10 March to 1 May is 53 days, and the anniversary is day 1.
    const long dias = aniv.daysTo(ref) + 1;
    QString t;
    if (anios > 0) {
        t = QStringLiteral("Antigüedad ") + comPlural(anios, "año");
        if (dias > 0) t += QLatin1Char(' ') + comPlural(dias, "día");
    } else if (dias > 0) {
        t = QStringLiteral("Antigüedad ") + comPlural(dias, "día");
    }
    return t;
}

// Mode 0: the employee number followed by NDIGTAR card digits; any other mode: a card number.
bool PRO_LECCOM::leeEntrada(qlonglong n, long& emp, long& tarjeta, bool& porTarjeta)
{
    const tConfigEmpresa& c = ConfigEmpresa();
    // Zero also stands for an empty box or a text that is not a number, since toLongLong gives 0
    // for both. The false result ends the pass.
    if (n == 0) {
        ReiniciaControles();
        return false;
    }
    porTarjeta = c.BATCH_CAM != 0;
    if (!porTarjeta) {
        const int d = c.NDIGTAR;
        if (d > 0) {
            // With NDIGTAR at 2, 123405 splits into employee 1234 and card 5, shown as "05". A
            // value under 100 has no employee part and is dropped.
            qlonglong div = 1;
            for (int i = 0; i < d; ++i) div *= 10;
            if (n < div) {
                ReiniciaControles();
                return false;
            }
            emp = long(n / div);
            tarjeta = long(n - qlonglong(emp) * div);
        } else {
            emp = long(n);
        }
        stxtEmpleado->setText(QString::number(emp).rightJustified(c.NDIGEMP, QLatin1Char('0')));
        lblNumTar->setText(d > 0 ? QString::number(tarjeta).rightJustified(d, QLatin1Char('0')) : QString());
    } else {
        tarjeta = long(n);
    }
    return true;
}

void PRO_LECCOM::sinEntrada()
{
    colorTerminal(slblMensaje, QColor(255, 0, 0), 32);
    slblMensaje->setText(QStringLiteral("NO REGISTRO SU ENTRADA A LA EMPRESA"));
    colorTerminal(lblObs, QColor(0, 0, 0));
    lblObs->setText(QStringLiteral("Por favor pase a registrar su entrada"));
}

void PRO_LECCOM::pasada()
{
    alEmpezar();
    // One instant serves the meal window, the work day, the seniority and the audit entry, so a
    // pass at midnight cannot mix two dates.
    const QDateTime now = terminal::ahora();
    const tConfigEmpresa& c = ConfigEmpresa(); // as loaded at sign-in: no reload per reading
    m_mostrado = true;
    m_perdioFoco = 0;
    if (c.BATCH_CAM == 0) tmr3sec->stop();
    // The destructor calls RegresaFoco at each return below, refusals included.
    struct Fin {
        PRO_LECCOM* w;
        ~Fin() { w->RegresaFoco(); }
    } fin{this};
    const kv::sql::Donde donde{m_modulo, QStringLiteral("picTab_GotFocus")};

    const qlonglong n = stxtEmpleado->text().trimmed().toLongLong();
    long emp = 0, tarjeta = 0;
    bool porTarjeta = false;
    if (!leeEntrada(n, emp, tarjeta, porTarjeta)) return;
    alIdentificar();
    const long terminal = kv::GetSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0).toInt();
    if (terminal > 0 && restringeTerminal()) {
        // The key is the employee number in mode 0, the card number in mode 1 and 0 from mode 2
        // up. Only a positive terminal number other than this one refuses the person.
        const long clave = porTarjeta ? (c.BATCH_CAM >= 2 ? 0 : tarjeta) : emp;
        const long suya = RutinasAsistencia::EmpleadoTerminalClave(clave);
        if (suya > 0 && suya != terminal) {
            slblEmpleado->setText(RutinasAsistencia::EmpleadoNombre(clave));
            return MsgError(QStringLiteral("NO TIENE AUTORIZADO CHECAR EN ESTA TERMINAL"));
        }
    }
    // The test for an empty slblMensaje further on would otherwise stop at the message of the
    // previous pass.
    slblMensaje->clear();
    lblObs->clear();
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTURNO,NCCTO,NNOM,NNTAR,NDEP,NVIGENTE,NTRAB,NFECANT,NEMPFECA,NEMPFECB,FIRD,FIRI "
                                                  "FROM [CATALOGO EMPLEADOS] WHERE ")
                                       + (porTarjeta ? QStringLiteral("NNTAR = ?") : QStringLiteral("NTRAB = ?")),
                                   {qlonglong(porTarjeta ? tarjeta : emp)}, donde);
    if (!rs.ok()) return;
    rs.detach(); // the punch is written while the employee's row is still used
    if (rs.eof()) return MsgError(QStringLiteral("NO EXISTE EL EMPLEADO"));
    // In card mode emp is still 0 up to here; the steps below need the number from the row.
    emp = long(rs.toLong(QStringLiteral("NTRAB")));
    presentaFoto(emp);
    slblEmpleado->setText(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')));
    const bool edicion2 = Insta::swEmpresa == Insta::kEdicion2;
    auto antiguedad = [&] {
        lblAnt->setText(CalculaAntiguedad(rs.toDate(QStringLiteral("NEMPFECA")), rs.toDate(QStringLiteral("NFECANT")),
                                          rs.toDate(QStringLiteral("NEMPFECB")), now.date()));
    };
    if (edicion2) antiguedad();
    if (!porTarjeta && c.NDIGTAR > 0) {
        const long guardada = long(rs.toLong(QStringLiteral("NNTAR")));
        if (tarjeta != guardada) {
            // A higher card version replaces the stored one; a lower one is an old, replaced card.
            if (guardada > tarjeta) return MsgError(QStringLiteral("TARJETA INVÁLIDA"));
            // This write is made before the meal's transaction begins, and no later refusal in
            // this method undoes it.
            kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNTAR = ? WHERE NTRAB = ?"),
                              {qlonglong(tarjeta), qlonglong(emp)}, donde);
        }
    }
    const bool inactivo = !rs.toBool(QStringLiteral("NVIGENTE"));
    // With PER_CHKBJ at 1 an inactive employee goes on: the meal is counted, but no audit entry is
    // added and the closing message is still the red one.
    if (inactivo && NewModule::ValEntero(c.PER_CHKBJ) != 1) {
        MsgError(QStringLiteral("EMPLEADO DADO DE BAJA"));
        colorTerminal(lblObs, QColor(255, 0, 0));
        lblObs->setText(QStringLiteral("Por favor pase a recursos humanos"));
        return;
    }
    if (!slblMensaje->text().isEmpty()) return;
    if (!verificaPersona(rs)) return;

    const int ccto = int(rs.toLong(QStringLiteral("NCCTO"))), depto = int(rs.toLong(QStringLiteral("NDEP")));
    const int turno = int(rs.toLong(QStringLiteral("NTURNO")));
    // The day row and the audit entry are filed under this day, which need not be the date in now.
    const QDate trabajo = RutinasAsistencia::ProcessDayComedor(emp, now, ccto, depto);
    const QString dia = Sql::sqlDate(trabajo);
    nRecordset rd = kv::sql::abrir(QStringLiteral("SELECT REG_COM1, REG_COM2, REG_COM3 FROM [REGISTRO MOVIMIENTOS] "
                                                  "WHERE REG_EMPCVE = ? AND REG_FCH = ")
                                       + dia,
                                   {qlonglong(emp)}, donde);
    if (!rd.ok()) return;
    rd.detach(); // the day row is read while the meal is written
    const bool existe = !rd.eof();
    // Only the existence of the row matters here. With PER_COMSE at "S", in either case, a missing
    // row is let through and the transaction inserts it.
    if (!existe && c.PER_COMSE.trimmed().toUpper() != QStringLiteral("S")) return sinEntrada();
    // The order fixes the counter: DES goes to REG_COM1, COM to REG_COM2 and CEN to REG_COM3.
    const int ventanas[3][2] = {{int(c.DES_INI), int(c.DES_FIN)}, {int(c.COM_INI), int(c.COM_FIN)}, {int(c.CEN_INI), int(c.CEN_FIN)}};
    const int comida = Comida(now.time(), ventanas);
    // The only repeat rule: the person served last at this screen.
    if (emp == m_ultimoEmpleado) {
        colorTerminal(slblMensaje, QColor(255, 0, 0), puntosRepeticion());
        slblMensaje->setText(QStringLiteral("ESTÁ TRATANDO DE REGISTRAR UNA COMIDA DOS VECES"));
        return;
    }
    const QString contador = QStringLiteral("REG_COM") + QString::number(comida);
    long total = 0;
    // Runs after the first read of the day row and before the transaction reads it again, so a row
    // that appears at this point is found and updated.
    if (auto& f = comAntesDeGrabar()) f();
    // The counter is raised in the statement and only it is written, so another workstation's
    // meal or punch on the same row is kept; a row inserted meanwhile elsewhere is updated.
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        nRecordset r = kv::sql::abrir(QStringLiteral("SELECT REG_EMPCVE FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH = ")
                                          + dia,
                                      {qlonglong(emp)}, donde);
        if (!r.ok()) return false;
        if (r.eof()) {
            if (kv::sql::ejecutar(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, ") + contador
                                      + QStringLiteral(", REG_TURNO, REG_CCTO, REG_DEPTO) VALUES (") + dia
                                      + QStringLiteral(", ?, 1, ?, ?, ?)"),
                                  {qlonglong(emp), turno, ccto, depto}, donde)
                < 0)
                return false;
        } else if (kv::sql::ejecutar(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET ") + contador + QStringLiteral(" = ")
                                         + contador + QStringLiteral(" + 1 WHERE REG_FCH = ") + dia
                                         + QStringLiteral(" AND REG_EMPCVE = ?"),
                                     {qlonglong(emp)}, donde)
                   < 0) {
            return false;
        }
        // Read after the write and inside the same transaction, so the total includes this meal:
        // counters of 1, 1 and 0 give 2.
        nRecordset s = kv::sql::abrir(QStringLiteral("SELECT REG_COM1 + REG_COM2 + REG_COM3 AS N FROM [REGISTRO MOVIMIENTOS] "
                                                     "WHERE REG_EMPCVE = ? AND REG_FCH = ")
                                          + dia,
                                      {qlonglong(emp)}, donde);
        if (!s.ok() || s.eof()) return false;
        total = long(s.toLong(QStringLiteral("N")));
        if (inactivo) return true;
        // The result of the audit call is the result of the whole body, so a meal without its
        // entry does not reach the success message.
        return cAuditoria().Agregar(emp, now, comida, 2, double(total), true, trabajo, QStringLiteral("0"), QString());
    });
    if (!ok) return;
    alConsumir(emp, now);
    if (edicion2) antiguedad();
    // Set only after a successful write, so a failed pass can be tried again at once. Another
    // person's meal in between lifts the block.
    m_ultimoEmpleado = emp;
    if (inactivo) {
        MsgError(QStringLiteral("Empleado Dado de BAJA"));
        colorTerminal(lblObs, QColor(255, 0, 0));
    } else {
        colorTerminal(slblMensaje, QColor(0, 0, 0), 34);
        slblMensaje->setText(QStringLiteral("COMIDA REGISTRADA"));
        colorTerminal(lblObs, QColor(0, 0, 0));
    }
    lblObs->setText(QStringLiteral("Número de comidas registradas = ") + QString::number(total));
}

} // namespace kv::devices

/*
 * Runs the parts common to the terminal screens, while a derived class supplies the pass and the
 * reset. Enter in the employee box calls pasada; tmrSec refreshes the clock and reports a new
 * date, and tmr3sec takes back the focus and clears an idle screen. Those two decisions rest on
 * m_ultimaTecla and m_perdioFoco, kept as seconds of the day and updated by the event filter. The
 * fingerprint searches and the check of one employee share capturarHuella and HaceMatch. A derived
 * screen calls iniciaMarco last, because the constructor starts no timer.
 */
#include "devices/terminales/PantallaTerminal.h"

#include "core/Ajustes.h"
#include "core/Db.h"
#include "core/ILectorHuellas.h"
#include "core/ModoInicio.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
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
#include <QTimer>

namespace kv::devices {


QLabel* etiquetaTerminal(QWidget* padre, const char* nombre, const QRect& r, int puntos, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    // The object name is what findChild looks for when a derived screen moves or deletes a label
    // it has no member for.
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(r);
    QFont f = l->font();
    f.setPointSize(puntos);
    l->setFont(f);
    return l;
}

void colorTerminal(QLabel* l, const QColor& c, int puntos)
{
    // Working on a copy of the label's palette keeps its other colours.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
    if (puntos > 0) {
        QFont f = l->font();
        f.setPointSize(puntos);
        l->setFont(f);
    }
}

QString tituloTerminal()
{
    // A workstation without this setting counts as terminal 0, and its caption starts with "0 - ".
    const long terminal = kv::GetSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0).toInt();
    return QString::number(terminal) + QStringLiteral(" - ") + RutinasAsistencia::TerminalNombre(terminal);
}

PantallaTerminal::PantallaTerminal(const QString& modulo, QWidget* parent) : QDialog(parent), m_modulo(modulo)
{
    setObjectName(modulo);
    setMinimumSize(667, 533); // 10000 x 8000 twips
    // The qualified call is needed: this class declares its own resize(int, int) with an empty
    // body, which would leave the size unchanged.
    QDialog::resize(800, 600);
    // The caption names this terminal.
    setWindowTitle(tituloTerminal());

    stxtEmpleado = new QLineEdit(this);
    stxtEmpleado->setObjectName(QStringLiteral("stxtEmpleado"));
    stxtEmpleado->setGeometry(20, 150, 300, 40);
    // The filter sees the box's keys and focus changes before the box does.
    stxtEmpleado->installEventFilter(this);
    slblHora = etiquetaTerminal(this, "slblHora", {500, 10, 280, 40}, 20);
    // Without this the label would not paint the background colour set in its palette below.
    slblHora->setAutoFillBackground(true);
    QPalette p = slblHora->palette();
    p.setColor(QPalette::Window, QColor(61, 106, 199));
    slblHora->setPalette(p);
    slblHora2 = etiquetaTerminal(this, "slblHora2", {500, 55, 280, 30}, 12);
    lblFecha = etiquetaTerminal(this, "lblFecha", {20, 10, 460, 30}, 12);
    lblFechaS = etiquetaTerminal(this, "lblFechaS", {20, 45, 460, 30}, 12);
    // The second date and clock labels are only their shadows: shown beside them they repeat the
    // date and the time, so they stay hidden.
    slblHora2->hide();
    lblFechaS->hide();
    tmrSec = new QTimer(this);
    tmrSec->setInterval(100);
    tmr3sec = new QTimer(this);
    // Ticks once a second, whatever the name suggests; the waits in tmr3sec_Timer are counted from
    // stored times, not from ticks.
    tmr3sec->setInterval(1000);
    // The lambdas call virtual methods, so a derived screen's override runs on each tick.
    connect(tmrSec, &QTimer::timeout, this, [this] { tmrSec_Timer(); });
    connect(tmr3sec, &QTimer::timeout, this, [this] { tmr3sec_Timer(); });
    m_fotos = RutinasAsistencia::GetRutaFotos();
}

PantallaTerminal::~PantallaTerminal() = default;

int PantallaTerminal::segundos()
{
    return terminal::segundosDelDia(terminal::ahora());
}

void PantallaTerminal::iniciaMarco()
{
    // Opening counts as a key press, so the idle wait starts from zero.
    m_ultimaTecla = m_perdioFoco = segundos();
    m_fechaActual = QDate(); // the first tick shows the date and counts as a new day
    // A direct call fills the labels at once, without waiting for the first timeout.
    tmrSec_Timer();
    tmrSec->start();
    tmr3sec->start();
}

void PantallaTerminal::abreLector()
{
    // Entry modes below 2 leave m_lector null, and so does a failed creation; the capture and
    // match methods test for that.
    if (ConfigEmpresa().BATCH_CAM < 2) return;
    m_lector = kv::LectorHuellas::crear();
    if (m_lector) {
        m_huellaLista = true;
        m_lector->abrir(kv::ILectorHuellas::DispositivoAuto);
    }
}

bool PantallaTerminal::eventFilter(QObject* o, QEvent* e)
{
    if (o == stxtEmpleado && e->type() == QEvent::KeyPress) {
        m_ultimaTecla = segundos();
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            pasada();
            // Enter is consumed here, otherwise the dialog could also act on it, for example by
            // pressing a default button.
            return true;
        }
    } else if (o == stxtEmpleado && e->type() == QEvent::FocusOut) {
        m_perdioFoco = segundos();
    }
    return QDialog::eventFilter(o, e);
}

void PantallaTerminal::tmrSec_Timer()
{
    const QDate antes = m_fechaActual;
    terminal::muestraReloj(terminal::ahora(), slblHora, slblHora2, m_fechaActual, lblFecha, lblFechaS);
    // The clock call updates m_fechaActual, so the two dates differ for a single tick and
    // cambioDeDia runs once per new date.
    if (m_fechaActual != antes) cambioDeDia();
}

void PantallaTerminal::tmr3sec_Timer()
{
    const int s = segundos();
    // With the focus lost at second 1000, the box takes it back at 1010. RegresaFoco then leaves
    // 0, so each later tick sets the focus again, until another loss stores a new time and the ten
    // seconds start over.
    if (s - m_perdioFoco >= 10 || m_perdioFoco == 0) {
        m_perdioFoco = s;
        RegresaFoco();
    }
    const int desde = s - m_ultimaTecla;
    // An empty screen waits esperaInactiva() seconds and a shown result ETRESET seconds. With a
    // wait of 2 and the last key at 100, the reset comes at 102 and repeats on later ticks until
    // m_ultimaTecla moves, so ReiniciaControles must bear being repeated.
    if (desde >= esperaInactiva() && !m_mostrado) ReiniciaControles();
    else if (desde >= ConfigEmpresa().ETRESET && m_mostrado) ReiniciaControles();
}

void PantallaTerminal::RegresaFoco()
{
    m_perdioFoco = 0;
    tmr3sec->stop();
    stxtEmpleado->setFocus();
    tmr3sec->start();
}

void PantallaTerminal::closeEvent(QCloseEvent* e)
{
    // The timers stop first, so no further tick can start a reading on the closed device.
    tmrSec->stop();
    tmr3sec->stop();
    if (m_lector) m_lector->cerrar(m_lector->dispositivoAbierto());
    m_huellaLista = false;
    e->accept();
    // In terminal mode the program ends with the screen: sign-in, audit file and connection close.
    if (kv::modoDesatendido()) {
        Usuario().USUARIO_CLOSE();
        tAuditoria::AuditoriaClose();
        kv::cnn().close();
        qApp->quit();
    }
}

QString PantallaTerminal::DirectorioFotografias(long empleado) const
{
    if (m_fotos.isEmpty()) return {};
    QString ext = ConfigEmpresa().FOTO_FMT.trimmed();
    if (ext.isEmpty()) ext = QStringLiteral("JPG");
    // The number follows the folder directly, so m_fotos must end in a separator: "fotos/" and
    // employee 125 give "fotos/125.JPG".
    const QString f = m_fotos + QString::number(empleado) + QLatin1Char('.') + ext;
    return QFileInfo::exists(f) ? f : QString();
}

// One capture: the device is closed, opened again, read and closed. Without a reader on the
// workstation every capture fails.
bool PantallaTerminal::capturarHuella(QString& capturada)
{
    // On failure capturada keeps its old value. After a reading the device stays closed either
    // way, so a screen that watches for a finger must open it again.
    if (!m_lector) return false;
    m_lector->cerrar(m_lector->dispositivoAbierto());
    m_lector->abrir(kv::ILectorHuellas::DispositivoAuto);
    m_lector->capturar(kv::ILectorHuellas::CapturaVerificar);
    if (m_lector->codigoError() != 0) {
        m_lector->cerrar(m_lector->dispositivoAbierto());
        return false;
    }
    capturada = m_lector->plantilla();
    m_lector->cerrar(m_lector->dispositivoAbierto());
    return true;
}

bool PantallaTerminal::HaceMatch(const QString& almacenada, const QString& capturada)
{
    if (!m_lector) return false;
    m_lector->nivelComparacion(8);
    // The order is reversed here: HaceMatch takes the stored template first, verificar the
    // capture.
    return m_lector->verificar(capturada, almacenada);
}

long PantallaTerminal::buscarEn(const QString& sql, const QString& clave)
{
    QString capturada;
    // One capture serves all rows, and a failed one returns before the query is made.
    if (!capturarHuella(capturada)) return -1;
    nRecordset rs = kv::sql::abrir(sql, {}, {m_modulo, QStringLiteral("BuscaHuella")});
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        // Blank templates are never compared. The first matching row in the query's order wins,
        // and a failed query ends in 0 like a search without a match.
        const QString d = rs.text(QStringLiteral("FIRD")).trimmed(), i = rs.text(QStringLiteral("FIRI")).trimmed();
        if ((!d.isEmpty() && HaceMatch(d, capturada)) || (!i.isEmpty() && HaceMatch(i, capturada)))
            return long(rs.toLong(clave));
    }
    return 0;
}

long PantallaTerminal::BuscaHuella()
{
    return buscarEn(QStringLiteral("SELECT NTRAB,FIRD,FIRI FROM [CATALOGO EMPLEADOS] WHERE NVIGENTE = ") + Sql::SqlTrue()
                        + QStringLiteral(" AND (FIRD <> '' OR FIRI <> '') ORDER BY NTRAB"),
                    QStringLiteral("NTRAB"));
}

long PantallaTerminal::BuscaHuellaSA()
{
    // This search makes its own capture, so calling it after BuscaHuella means a second reading of
    // the finger.
    return buscarEn(QStringLiteral("SELECT EmpCve,FIRD,FIRI FROM [CATALOGO EMPLEADOS ASISTENCIA] WHERE EmpActivo = ")
                        + Sql::SqlTrue() + QStringLiteral(" AND (FIRD <> '' OR FIRI <> '') ORDER BY EmpCve"),
                    QStringLiteral("EmpCve"));
}

int PantallaTerminal::VerificarHuellas(const QString& fird, const QString& firi)
{
    // Tested before the capture, so nobody without templates is asked for a finger.
    if (fird.trimmed().isEmpty() && firi.trimmed().isEmpty()) return 1;
    QString capturada;
    if (!capturarHuella(capturada)) return 255;
    return (HaceMatch(fird, capturada) || HaceMatch(firi, capturada)) ? 0 : 2;
}

} // namespace kv::devices

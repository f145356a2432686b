/*
 * Decides on each timer tick whether an unattended collection is due, and runs it. Cargar and
 * Aceptar bring the settings into the object, from the register or from the settings frame, and
 * Iniciar turns the automatic mode on. Tick asks Debe, then calls the optional backup and
 * synchronisation followed by the collection, all through callbacks that the owner supplies. Debe
 * and Tick share the time of the last start, which keeps a fixed time from repeating within its
 * minute and measures the interval.
 */
#include "devices/cRecoleccionAutomatica.h"

#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "devices/Relojes.h"

#include <QRegularExpression>

namespace kv::devices {

namespace {
void logAutomatico(const QString& text)
{
    Globales::AgregarComentario(text, Relojes::Rich1(), 0);
}
} // namespace

cRecoleccionAutomatica::cRecoleccionAutomatica() : m_dtHoras(101) {}

QVector<QTime> cRecoleccionAutomatica::ParseHoras(const QString& texto, QStringList* malos)
{
    // An entry keeps the position of its item, so gaps stay in the table. "08:15,,25:00,9:30"
    // gives 08:15 in entry 0, nothing in 1 and 2, with 25:00 added to malos, and 09:30 in entry 3.
    QVector<QTime> horas(101);
    static const QRegularExpression re(QStringLiteral("^([01]?\\d|2[0-3]):([0-5]\\d)$"));
    const QStringList items = texto.split(QLatin1Char(','));
    int slot = 0;
    for (int i = 0; i < items.size(); ++i) {
        // Trimmed before anything else, so "08:15, 12:00,15:00" gives three times.
        const QString item = items.at(i).trimmed();
        if (item.isEmpty()) {
            ++slot;
            continue;
        }
        const QRegularExpressionMatch m = re.match(item);
        if (!m.hasMatch()) {
            if (malos) *malos << item;
            ++slot;
            continue;
        }
        if (slot < horas.size()) horas[slot] = QTime(m.captured(1).toInt(), m.captured(2).toInt());
        else if (malos) *malos << item; // beyond the table's last entry
        ++slot;
    }
    return horas;
}

void cRecoleccionAutomatica::Cargar()
{
    m_sHoras = RutinasAsistencia::RegisterGet(QStringLiteral("BATCH_MIN"));
    if (m_sHoras == QLatin1String(" ")) m_sHoras.clear();
    m_iTipoLectura = int(RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("TIPOLECTURA"))));
    m_bRespaldarySincronizar = RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("RESPYSINC"))) == 1;
    m_iIntervalo = int(RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("INTERVALOS"))));
    m_bSoloActual = RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("RECOLECTHOY"))) == 1;
    m_dtHoras = ParseHoras(m_sHoras);
}

bool cRecoleccionAutomatica::Aceptar(bool horasFijas, const QString& horas, const QString& intervalo,
                                     bool respaldarySincronizar, bool soloActual)
{
    const int segundos = int(RutinasAsistencia::lVal(intervalo));
    if (!horasFijas && segundos == 0) {
        kv::MsgBox(QStringLiteral("Debe seleccionar el rango de tiempo en minutos para la recolección."), kv::vbExclamation);
        return false;
    }
    QString texto = horas;
    while (texto.startsWith(QLatin1Char(' '))) texto.remove(0, 1);
    QStringList malos;
    // Parsed before the first RegisterPut, so a bad item leaves both the register and the object
    // as they were. The times are checked in interval mode too, since their text is stored in
    // either mode.
    const QVector<QTime> tabla = ParseHoras(texto, &malos);
    if (!malos.isEmpty()) {
        kv::MsgBox(QStringLiteral("Las siguientes horas no son válidas: ") + malos.join(QStringLiteral(", "))
                       + QStringLiteral(". Indique las horas en formato HH:MM separadas por comas."),
                   kv::vbExclamation);
        return false;
    }
    RutinasAsistencia::RegisterPut(QStringLiteral("TIPOLECTURA"), horasFijas ? QStringLiteral("0") : QStringLiteral("1"));
    m_iTipoLectura = horasFijas ? 0 : 1;
    m_sHoras = texto;
    RutinasAsistencia::RegisterPut(QStringLiteral("BATCH_MIN"), m_sHoras);
    RutinasAsistencia::RegisterPut(QStringLiteral("INTERVALOS"), intervalo);
    m_iIntervalo = segundos;
    RutinasAsistencia::RegisterPut(QStringLiteral("RESPYSINC"), respaldarySincronizar ? QStringLiteral("1") : QStringLiteral("0"));
    m_bRespaldarySincronizar = respaldarySincronizar;
    RutinasAsistencia::RegisterPut(QStringLiteral("RECOLECTHOY"), soloActual ? QStringLiteral("1") : QStringLiteral("0"));
    m_bSoloActual = soloActual;
    m_dtHoras = tabla;
    return true;
}

// The time of the last start is kept, so in interval mode the first tick after a pause can be due
// at once.
void cRecoleccionAutomatica::Iniciar()
{
    m_bModoAutomatico = true;
    RutinasAsistencia::RegisterPut(QStringLiteral("BATCH_AUT"), QStringLiteral("1"));
}

void cRecoleccionAutomatica::Detener()
{
    m_bModoAutomatico = false;
    RutinasAsistencia::RegisterPut(QStringLiteral("BATCH_AUT"), QStringLiteral("0"));
}

QString cRecoleccionAutomatica::etiqueta() const
{
    return m_bModoAutomatico ? QStringLiteral("Modo automático  Activado") : QStringLiteral("Modo automático Desactivado");
}

bool cRecoleccionAutomatica::Debe(const QTime& now, bool ocupado)
{
    if (!m_bModoAutomatico || ocupado || m_bRecolectando) return false;
    if (m_iTipoLectura == 0) {
        const QTime minute(now.hour(), now.minute());
        // A fixed time is due only within its own minute: 08:15 matches from 08:15:00 to 08:15:59.
        for (const QTime& t : m_dtHoras)
            if (t.isValid() && t == minute && t != m_dtUltimaRecoleccion) return true;
        return false;
    }
    // The times carry no date, so the difference turns negative after midnight. From 23:59:50 to
    // 00:00:10 secsTo gives -86380; its absolute value meets an interval of 300, where the
    // negative number would not.
    if (m_dtUltimaRecoleccion.isValid()) return qAbs(m_dtUltimaRecoleccion.secsTo(now)) >= m_iIntervalo;
    // With no earlier start, the first tick only sets the reference, so the first collection comes
    // one interval later.
    m_dtUltimaRecoleccion = now;
    return false;
}

bool cRecoleccionAutomatica::Tick(const QTime& now, bool ocupado)
{
    if (!Debe(now, ocupado)) return false;
    if (m_bRespaldarySincronizar) {
        logAutomatico(QStringLiteral("<--Iniciando respaldo de huellas y sincronización de relojes."));
        if (respaldarHuellas) respaldarHuellas();
        logAutomatico(QStringLiteral(" * Respaldo de huellas finalizado. Continua Sincronización."));
        // A callback that is not set counts as a failed synchronisation. Failure is only logged;
        // the collection below runs all the same.
        const bool ok = sincronizar ? sincronizar() : false;
        logAutomatico(ok ? QStringLiteral(" * Sincronización de relojes finalizada.") : QStringLiteral(" * Ocurrió en error al sincronizar relojes."));
        logAutomatico(QStringLiteral("-->Termina respaldo de huellas y sincronización de relojes."));
    }
    logAutomatico(QStringLiteral("Iniciando recolección automática."));
    // Fixed times are kept by minute, so the same minute cannot start twice.
    m_dtUltimaRecoleccion = m_iTipoLectura == 0 ? QTime(now.hour(), now.minute()) : now;
    // If recolectar processes events, further ticks may arrive while it works; this flag makes
    // Debe refuse them.
    m_bRecolectando = true;
    if (recolectar) recolectar();
    m_bRecolectando = false;
    return true;
}

} // namespace kv::devices

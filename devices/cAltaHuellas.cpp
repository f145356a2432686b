/*
 * Enrols one finger of an employee on a ZK clock through the driver member zk. Conectar has to
 * succeed first; Registrar then writes the user and starts the enrolment, whose result arrives
 * later through EndEnroll in alTerminar, which emits terminado. m_empleado and m_nuevo carry what
 * Registrar learned to that handler, so a failed enrolment can take back a user it added.
 */
#include "devices/cAltaHuellas.h"

#include "core/Db.h"
#include "core/MsgBox.h"

namespace kv::devices {

namespace {
const QString kTituloAltaHuellas = QStringLiteral("Alta de huellas");
}

cAltaHuellas::cAltaHuellas(QObject* parent) : QObject(parent)
{
    connect(&zk, &ZK_WZ::EndEnroll, this, &cAltaHuellas::alTerminar);
}

cAltaHuellas::~cAltaHuellas()
{
    // zk is a member and is destroyed after this body, so the driver can still be used here.
    Cerrar();
}

bool cAltaHuellas::Conectar(const QString& direccion, const QString& reloj, bool multimedia)
{
    zk.gTipoConn = 3;
    zk.gHostIp = direccion.trimmed();
    zk.sNombre = reloj;
    zk.m_bMultimedia = multimedia;
    if (zk.Conectar()) return true;
    kv::MsgBox(QStringLiteral("No se pudo conectar con el reloj. Por favor verifique."), kv::vbExclamation, kTituloAltaHuellas);
    return false;
}

QStringList cAltaHuellas::tiposUsuario() const
{
    if (zk.m_bMultimedia) return {QStringLiteral("Trabajador"), QStringLiteral("Administrador")};
    return {QStringLiteral("Trabajador"), QStringLiteral("Administrador"), QStringLiteral("Grabador"), QStringLiteral("Supervisor")};
}

int cAltaHuellas::privilegio(int posicion, bool multimedia)
{
    // Multimedia clocks get 2 for position 2 and 0 for any other. The rest get the position
    // itself, raised to 1 when lower: 0 gives 1, 3 gives 3.
    if (multimedia) return posicion == 2 ? 2 : 0;
    return posicion < 1 ? 1 : posicion;
}

QString cAltaHuellas::nombreEmpleado(qint64 empleado)
{
    if (empleado <= 0) return QString();
    const QVariant n = kv::cnn().scalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {empleado});
    // Trimming comes last, so a trailing slash leaves no blank: "ANA/" gives "ANA".
    return n.toString().replace(QLatin1Char('/'), QLatin1Char(' ')).trimmed();
}

cAltaHuellas::Paso cAltaHuellas::Registrar(qint64 empleado, const QString& nombre, int huella, int posicionTipo)
{
    if (empleado <= 0) {
        kv::MsgBox(QStringLiteral("Debe indicar el número de empleado"), kv::vbExclamation, kTituloAltaHuellas);
        return FaltaEmpleado;
    }
    if (nombre.trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("Debe indicar el nombre de empleado."), kv::vbExclamation, kTituloAltaHuellas);
        return FaltaNombre;
    }
    if (huella <= 0) {
        kv::MsgBox(QStringLiteral("Debe indicar el número de huella a registrar"), kv::vbExclamation, kTituloAltaHuellas);
        return FaltaHuella;
    }
    // A user the clock already held keeps its other fingers when this enrolment fails.
    QVector<QString> usuarios;
    // Read before InsertaEmpleado, since afterwards the number could be on the clock either way.
    // The list is walked from index 1 to total.
    const qint32 total = zk.GetEmpleados(usuarios);
    m_nuevo = true;
    for (qint32 i = 1; i <= total; ++i)
        if (usuarios[i].toLongLong() == empleado) m_nuevo = false;
    QString n = nombre;
    if (!zk.InsertaEmpleado(qint32(empleado), n, privilegio(posicionTipo, zk.m_bMultimedia), true)) return NoRegistrado;
    m_empleado = empleado;
    // The caller counts fingers 1..10, the driver from 0: finger 1 is sent as 0.
    if (!zk.enroll(qint32(empleado), huella - 1)) {
        kv::MsgBox(QStringLiteral("Al parecer ya existe ese número de huella registrada."), kv::vbExclamation, kTituloAltaHuellas);
        return Rechazada;
    }
    m_enrolando = true;
    return Iniciada;
}

void cAltaHuellas::Cancelar()
{
    if (!m_enrolando) return;
    zk.CancelEnroll();
    m_enrolando = false;
}

void cAltaHuellas::alTerminar(qint32 error, qint32)
{
    // Cleared before the message and the signal, so enrolando() is already false for whoever
    // receives terminado.
    m_enrolando = false;
    if (error == 0) {
        kv::MsgBox(QStringLiteral("La huella se registro exitosamente."), kv::vbInformation, kTituloAltaHuellas);
    } else {
        // The user registered for this enrolment leaves the clock again.
        if (m_empleado > 0 && m_nuevo) zk.BorrarEmpleado(qint32(m_empleado));
        kv::MsgBox(QStringLiteral("Ocurrió un error o se canceló el proceso de registrar la huella."), kv::vbExclamation, kTituloAltaHuellas);
    }
    emit terminado(error == 0);
}

void cAltaHuellas::Cerrar()
{
    if (!zk.m_bConectado) return;
    // Has to go out while the connection is still open.
    zk.StartIdentification();
    zk.Desconectar();
}

} // namespace kv::devices

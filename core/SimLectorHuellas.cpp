/*
 * Simulates a fingerprint reader in memory, so that enrolment, capture and comparison run without
 * hardware. The static calls set up one process-wide port state, and the virtual calls of every
 * reader object act on it, while the open device id, result codes and template belong to each
 * object. A reading succeeds only after abrir, with the port still connected and a finger queued.
 * At the end, LectorHuellas::crear hands out this reader unless another creator was installed.
 */
#include "core/SimLectorHuellas.h"

#include "core/MsgBox.h"

#include <QCryptographicHash>
#include <QStringList>

namespace kv {

namespace {
// The port the simulated reader is plugged into.
struct PuertoLector {
    bool conectado = false;
    QStringList dedos; // laid on the sensor, in order
    bool cancelar = false;
    bool fallar = false;
    ILectorHuellas::Enrolamiento ultimo;
    QString usuario;
};

// Built on first use and kept until the program ends, so settings made through the static calls
// also reach readers that are already open.
PuertoLector& puertoLector()
{
    static PuertoLector p;
    return p;
}

const QString kPrefijoPlantilla = QStringLiteral("KVSIM1:");
} // namespace

void SimLectorHuellas::conectar(bool conectado) { puertoLector().conectado = conectado; }
void SimLectorHuellas::presentarDedo(const QString& dedo) { puertoLector().dedos << dedo; }
void SimLectorHuellas::cancelarSiguiente() { puertoLector().cancelar = true; }
void SimLectorHuellas::fallarLectura() { puertoLector().fallar = true; }
// Replaces the port state whole, including the recorded enrolment. Reader objects keep their own
// open id and last template, but read nothing until the port is connected again.
void SimLectorHuellas::reiniciar() { puertoLector() = PuertoLector{}; }
ILectorHuellas::Enrolamiento SimLectorHuellas::ultimoEnrolamiento() { return puertoLector().ultimo; }
QString SimLectorHuellas::ultimoUsuario() { return puertoLector().usuario; }

QString SimLectorHuellas::plantillaDe(const QString& dedo)
{
    // Prefix of 7 characters plus the 44 base64 characters of a SHA-256 digest: 51 in all,
    // whatever the length of the finger's name.
    return kPrefijoPlantilla +
           QString::fromLatin1(QCryptographicHash::hash(dedo.toUtf8(), QCryptographicHash::Sha256).toBase64());
}

QString SimLectorHuellas::texto(int codigo)
{
    switch (codigo) {
    case Ok: return {};
    case ErrSinDispositivo: return QStringLiteral("No se encontró el lector de huellas");
    case ErrNoAbierto: return QStringLiteral("El lector de huellas no está abierto");
    case ErrCancelado: return QStringLiteral("Cancelado por el usuario");
    case ErrTiempo: return QStringLiteral("Se agotó el tiempo de espera de la huella");
    default: return QStringLiteral("No se pudo leer la huella");
    }
}

void SimLectorHuellas::resultado(int codigo)
{
    m_codigo = codigo;
    m_texto = texto(codigo);
}

int SimLectorHuellas::abrir(int dispositivo)
{
    const bool existe = puertoLector().conectado &&
                        (dispositivo == DispositivoAuto || dispositivo == 0 || dispositivo == IdLector);
    // Kept apart from the reading code, which the next enrolment or capture overwrites.
    m_errorDispositivo = existe ? Ok : ErrSinDispositivo;
    m_descripcion = texto(m_errorDispositivo);
    m_abierto = existe ? IdLector : 0;
    resultado(m_errorDispositivo);
    return m_errorDispositivo;
}

void SimLectorHuellas::cerrar(int dispositivo)
{
    if (dispositivo == m_abierto) m_abierto = 0;
}

bool SimLectorHuellas::dedoPresente()
{
    return m_abierto != 0 && puertoLector().conectado && !puertoLector().dedos.isEmpty();
}

bool SimLectorHuellas::leer()
{
    PuertoLector& p = puertoLector();
    // Cleared before any check, so a failed reading cannot leave the previous finger's template
    // behind.
    m_plantilla.clear();
    if (m_abierto == 0 || !p.conectado) {
        resultado(ErrNoAbierto);
        return false;
    }
    if (p.dedos.isEmpty()) {
        resultado(ErrTiempo);
        return false;
    }
    // The finger leaves the queue even when the reading then fails, so a retry needs another one.
    // A pending failure, in turn, waits until a finger is there to be read.
    const QString dedo = p.dedos.takeFirst();
    if (p.fallar) {
        p.fallar = false;
        resultado(ErrLectura);
        return false;
    }
    m_plantilla = plantillaDe(dedo);
    resultado(Ok);
    return true;
}

void SimLectorHuellas::enrolar(const QString& usuario, const Enrolamiento& e)
{
    PuertoLector& p = puertoLector();
    // Recorded before anything can fail, so cancelled and unread enrolments can be inspected too.
    p.ultimo = e;
    p.usuario = usuario;
    if (p.cancelar) {
        // Dropped before the question is shown, so one request asks once. Any answer but yes goes
        // on to read; yes leaves the finger queued.
        p.cancelar = false;
        if (MsgBox(e.preguntaCancelar, vbYesNo | vbQuestion, e.titulo) == vbYes) {
            m_plantilla.clear();
            resultado(ErrCancelado);
            return;
        }
    }
    leer();
}

void SimLectorHuellas::capturar(int)
{
    leer();
}

bool SimLectorHuellas::verificar(const QString& capturada, const QString& almacenada)
{
    const QString a = capturada.trimmed(), b = almacenada.trimmed();
    // The prefix test keeps two empty texts from matching as equal.
    return a.startsWith(kPrefijoPlantilla) && a == b;
}

namespace LectorHuellas {

namespace {
Creador& creadorLector()
{
    static Creador c;
    return c;
}
} // namespace

std::unique_ptr<ILectorHuellas> crear()
{
    // Looked up at each call, so instalar affects only readers created afterwards.
    if (creadorLector()) return creadorLector()();
    return std::make_unique<SimLectorHuellas>();
}

void instalar(Creador creador) { creadorLector() = std::move(creador); }

} // namespace LectorHuellas

} // namespace kv

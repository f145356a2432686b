#pragma once
// The fingerprint reader attached to the workstation (USB), reduced to what the program asks of
// it: open and close the device, enrol one finger with the reader's own enrolment window, capture
// a finger to compare, and compare a captured record with a stored template. Templates and
// captured records are plain texts in the reader's own encoding; the program stores and hands
// them back unchanged. A real driver implements this interface; the simulated reader serves
// where none is installed.
#include <QString>
#include <functional>
#include <memory>

namespace kv {

class ILectorHuellas {
public:
    // Any attached reader: the reader chooses (0 asks the same).
    static constexpr int DispositivoAuto = 255;
    // Fingers, as readers number them: 1 right thumb .. 5 right little, 6 left thumb .. 10.
    static constexpr int PulgarDerecho = 1;
    static constexpr int PulgarIzquierdo = 6;
    // The capture purpose of a verification.
    static constexpr int CapturaVerificar = 1;

    // Result codes (0 success); each comes with its text.
    static constexpr int Ok = 0;
    static constexpr int ErrSinDispositivo = 1;  // no reader answers
    static constexpr int ErrNoAbierto = 2;       // the device was not opened
    static constexpr int ErrCancelado = 3;       // the person cancelled the enrolment
    static constexpr int ErrTiempo = 4;          // no finger came before the time-out
    static constexpr int ErrLectura = 5;         // the finger could not be read

    // What the reader's enrolment window shows and takes.
    struct Enrolamiento {
        QString titulo;           // the window's caption
        QString preguntaCancelar; // asked before a cancel is accepted
        int dedo = 0;             // the one finger enrolled (the others are disabled)
    };

    virtual ~ILectorHuellas() = default;

    // Device. abrir answers 0 or an error code; the device error and its text describe the last
    // device call. dispositivoAbierto is the id open now, 0 when none.
    virtual int abrir(int dispositivo) = 0;
    virtual void cerrar(int dispositivo) = 0;
    virtual int dispositivoAbierto() const = 0;
    virtual int errorDispositivo() const = 0;
    virtual QString descripcionError() const = 0;
    // True while a finger lies on the sensor (polled by the terminal screens).
    virtual bool dedoPresente() = 0;

    // Enrols one finger for the user id (the reader shows its own window); then codigoError
    // tells the outcome and plantilla holds the template.
    virtual void enrolar(const QString& usuario, const Enrolamiento& e) = 0;
    // Captures a finger for the given purpose; then codigoError and plantilla (the record).
    virtual void capturar(int proposito) = 0;
    // Outcome of the last enrolment, capture or open: 0 success, else a code and its text.
    virtual int codigoError() const = 0;
    virtual QString textoError() const = 0;
    // The template enrolled or the record captured by the last successful call, as text.
    virtual QString plantilla() const = 0;

    // True when the captured record and the stored template are the same finger.
    virtual bool verificar(const QString& capturada, const QString& almacenada) = 0;
    // The reader's own strictness for the comparisons that follow (the terminals ask for 8);
    // a reader without such a setting ignores it.
    virtual void nivelComparacion(int) {}
};

namespace LectorHuellas {
using Creador = std::function<std::unique_ptr<ILectorHuellas>()>;
// A new reader object: the installed driver's, else the simulated reader's. Null means no reader
// library is installed on the workstation.
std::unique_ptr<ILectorHuellas> crear();
// Replaces where readers come from (a driver, or a test); an empty creator gives back the default.
void instalar(Creador creador);
} // namespace LectorHuellas

} // namespace kv

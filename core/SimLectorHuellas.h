#pragma once
// The fingerprint reader simulated: one reader on the workstation's USB port whose state every
// reader object shares, as a real port would. Tests (and a demonstration) plug it in and lay
// fingers on it; with nothing plugged in it behaves as a workstation without a reader.
#include "core/ILectorHuellas.h"

#include <QString>

namespace kv {

class SimLectorHuellas : public ILectorHuellas {
public:
    // The id the plugged-in reader answers to.
    static constexpr int IdLector = 1;

    // The workstation: a reader plugged in or not (not, at start).
    static void conectar(bool conectado = true);
    // Lays a finger on the sensor: the next enrolment or capture reads it. Any text names one
    // finger of one person; the same text always gives the same template.
    static void presentarDedo(const QString& dedo);
    // The person presses cancel in the next enrolment window: the reader asks its cancel
    // question (a message box) and cancels on yes.
    static void cancelarSiguiente();
    // The next enrolment or capture cannot read the finger laid down.
    static void fallarLectura();
    // Unplugged, nothing on the sensor, nothing asked.
    static void reiniciar();
    // What the last enrolment was given, for tests.
    static Enrolamiento ultimoEnrolamiento();
    static QString ultimoUsuario();
    // The template a finger gives.
    static QString plantillaDe(const QString& dedo);

    int abrir(int dispositivo) override;
    void cerrar(int dispositivo) override;
    int dispositivoAbierto() const override { return m_abierto; }
    int errorDispositivo() const override { return m_errorDispositivo; }
    QString descripcionError() const override { return m_descripcion; }
    bool dedoPresente() override;
    void enrolar(const QString& usuario, const Enrolamiento& e) override;
    void capturar(int proposito) override;
    int codigoError() const override { return m_codigo; }
    QString textoError() const override { return m_texto; }
    QString plantilla() const override { return m_plantilla; }
    bool verificar(const QString& capturada, const QString& almacenada) override;

    // The text of a result code.
    static QString texto(int codigo);

private:
    // Reads the finger on the sensor into plantilla; false (with the code set) when none.
    bool leer();
    void resultado(int codigo);

    int m_abierto = 0;
    int m_errorDispositivo = 0;
    QString m_descripcion;
    int m_codigo = 0;
    QString m_texto;
    QString m_plantilla;
};

} // namespace kv

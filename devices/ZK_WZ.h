/*
 * Declares a clock driver that fills in the opening and closing steps of cDriverReloj and adds
 * reading, writing and enrolment for ZK clocks. The connection settings are public fields that
 * must be set before connecting, since the methods read them directly. Enrolment is asynchronous:
 * enroll starts it and the EndEnroll signal reports its end.
 */
#pragma once
// Driver of the ZK fingerprint clocks: network, serial line, or an outside SQL table of punches.
#include "controls/nConnection.h"
#include "devices/IZkSdk.h"
#include "devices/cDriverReloj.h"

#include <QDateTime>

namespace kv::devices {

class ZK_WZ : public cDriverReloj {
    Q_OBJECT
public:
    explicit ZK_WZ(QObject* parent = nullptr);
    ~ZK_WZ() override;

    // Outside SQL punch source (connection kind 4).
    QString Servidor, BaseDatos, Usuario, Password, IdReloj, Tabla, Campo_IdReloj, Campo_IdTrabajador, Campo_FechaHora;
    // Carried for the collection run.
    bool m_bEnviaKiosko = false;
    bool m_bImportarDeKiosko = false;
    bool m_bConexionSQL = false;

    bool Desconectar() override;
    bool AbrirEthernet() override;
    bool AbrirComm() override;
    bool AbrirSQL() override;

    // Empties buffer first, then fills it. The filter matters only for the SQL source.
    qint32 GetRegistrosMultimedia(QString& buffer, const QDateTime& filtro = QDateTime());
    void borrarRegistros();
    qint32 GetEmpleados(QVector<QString>& numeros);
    qint32 GetPrivilegios(QVector<QString>& privilegios, QVector<bool>& conPassword);
    // Returns the number of users; they occupy rows 1 to that number. Template columns run from 1
    // to 10, one above the finger number.
    qint32 GetPlantillas(QVector<qint32>& numeros, QVector<QVector<QString>>& plantillas, QVector<qint32>& privilegios,
                         QVector<QString>& passwords);
    // Leave plantilla1 empty to have the templates taken from plantillas.
    bool InsertaHuella(qint32 numero, const QString& plantilla1, const QString& plantilla2, const QVector<QString>& plantillas,
                       qint32 privilegio, const QString& password, QString nombre);
    // A blank nombre is replaced in the caller's variable.
    bool InsertaEmpleado(qint32 numero, QString& nombre, qint32 privilegio, bool habilitado);
    bool BorrarEmpleado(qint32 numero);
    bool SetFechaHora(int dia, int mes, int anio, int hora, int minuto, int segundo);
    bool GetFechaHora(qint32& dia, qint32& mes, qint32& anio, qint32& hora, qint32& minuto, qint32& segundo);
    QString GetSysDevice();

    QString ProductoNombre(int maquina, QString& producto);
    bool ExisteTabla(const QString& tabla);
    bool ExisteCampo(const QString& tabla, const QString& campo);
    bool RestartDevice();
    // True means started, not finished.
    bool enroll(qint32 numero, int dedo);
    bool CancelEnroll();
    void StartIdentification();
    bool BorrarAdmins(int clave);

signals:
    // Forwards the two numbers of the control's callback unchanged.
    void EndEnroll(qint32 error, qint32 plantilla);

private:
    void familia(bool& face, bool& tf);
    // The next user of the list ReadAllUserID started (ID, password, privilege); false at its end.
    bool siguienteUsuario(qint64& id, QString& password, int& privilegio);
    // Not owned: obtained from ClockSdks, and never deleted here.
    IZkSdk& m_CZKEM1;
    // Owned by the driver and used only for the SQL source.
    nConnection m_CnnTraspasarOut;
};

} // namespace kv::devices

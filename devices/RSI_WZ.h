#pragma once
// Driver of the HandPunch hand readers (serial line or network), with the per-user rejection
// threshold.
#include "devices/IRsiSdk.h"
#include "devices/cDriverReloj.h"

#include <memory>

namespace kv::devices {

class RSI_WZ : public cDriverReloj {
    Q_OBJECT
public:
    explicit RSI_WZ(QObject* parent = nullptr);
    ~RSI_WZ() override;

    qint16 BaudRate = 0;
    qint16 ReaderID = 0;
    qint32 iSegundosEspera = 0;
    qint32 mChnl = 0;

    bool Desconectar() override;
    bool AbrirComm() override;
    bool AbrirEthernet() override;

    qint32 GetRegistros(QString& buffer);
    void borrarRegistros() {}
    qint32 GetEmpleados(QVector<QString>& numeros);
    qint32 GetPlantillas(QVector<qint32>& numeros, QVector<QString>& plantillas, QVector<QString>& plantillas2);
    bool InsertaHuella(qint32 numero, const QString& plantilla, qint16 limite);
    bool BorrarEmpleado(qint32 numero);
    bool SetFechaHora(int dia, int mes, int anio, int hora, int minuto, int segundo);
    bool GetFechaHora(qint32& dia, qint32& mes, qint32& anio, qint32& hora, qint32& minuto, qint32& segundo);
    QString GetSysDevice();
    qint16 GetLimiteRechazo(qint32 numero);
    bool SetLimiteRechazo(qint32 numero, qint16 limite);

    // A user ID (5 packed-decimal bytes) read as a number; reading stops at a non-decimal digit.
    static qint64 idNumero(const QByteArray& bytes, int offset = 0);

private:
    void trace(const QString& text) const;
    qint32 leerBancos(QVector<QString>* numeros, QVector<qint32>* nums, QVector<QString>* plantillas);
    std::unique_ptr<IRsiSdk> m_sdk;
};

} // namespace kv::devices

#pragma once
// "Recuperación de información": puts a backup file back in place of the open company database.
#include "maintenance/RecuperaEmpresa.h"
#include "maintenance/VentanaMantenimiento.h"

class nCheck;
class nLabel;
class nText;

class UT_RECUPERA : public kv::maintenance::VentanaMantenimiento {
    Q_OBJECT
public:
    explicit UT_RECUPERA(QWidget* parent = nullptr);

    // The default folder of the file box: the last backup's, or the company's "respaldos".
    void CARGAINFO();
    // Reads the chosen backup's header into the log; "Iniciar" only for one that may be restored.
    void LeeEncabezado(const QString& ruta);

    nText* RtxtBox1 = nullptr;
    nCheck* nCheck1 = nullptr;    // "Usar servidor local": the server restores through the client here
    nLabel* info = nullptr;
    nLabel* LblTimer = nullptr;
    const kv::maintenance::ResultadoRecupera& resultado() const { return m_resultado; }

protected:
    bool Trabajo() override;

private:
    QString ruta() const;
    QString m_carpeta;
    kv::maintenance::ResultadoRecupera m_resultado;
};

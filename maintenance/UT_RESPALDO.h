#pragma once
// "Respaldo de información": writes the backup file of the open company database.
#include "maintenance/RespaldoEmpresa.h"
#include "maintenance/VentanaMantenimiento.h"

#include <array>

class nCheck;
class nText;

class UT_RESPALDO : public kv::maintenance::VentanaMantenimiento {
    Q_OBJECT
public:
    explicit UT_RESPALDO(QWidget* parent = nullptr);

    // The default destination: the last backup's folder (or the company's "respaldos" folder),
    // the database name, today and the current period's name.
    void CARGAINFO();
    // Removes ".", "@", "/", "\", ",", ":" and the double quote, then trims.
    static void ChecFileNameOk(QString& nombre);

    std::array<nText*, 3> RtxtBox1{};  // destination, "Archivo", employees
    std::array<nCheck*, 4> nCheck1{};  // volumes, compact, employees only, whole into SQLite
    const kv::maintenance::ResultadoRespaldo& resultado() const { return m_resultado; }
    // Drives the volumes go to (tests give their own).
    void setDiscos(kv::maintenance::IDiscos* d) { m_discos = d; }

protected:
    bool Trabajo() override;
    // The copy reads through a connection of its own: the user's windows stay open, unless the
    // compaction is to replace the company's file under them.
    bool cierraOtras() const override;
    // Those windows close only when the user says so; he may untick the compaction instead.
    bool confirmaCierre(const QStringList& ventanas) override;

private:
    void casillas(int cual);
    kv::maintenance::ResultadoRespaldo m_resultado;
    kv::maintenance::IDiscos* m_discos = nullptr;
};

#pragma once
// The designed canteen screen of edition 6: the meal rules of the canteen terminal on the
// designed face, with the day's latest consumptions in its list, fingerprints, no terminal
// restriction and no seniority line. The company settings are read again at every reading.
#include "devices/terminales/CaraDisenada.h"
#include "devices/terminales/PRO_LECCOM.h"

#include <memory>

namespace kv::devices {

class PRO_LECTRJ_DISECOM : public PRO_LECCOM {
    Q_OBJECT
public:
    explicit PRO_LECTRJ_DISECOM(QWidget* parent = nullptr);
    ~PRO_LECTRJ_DISECOM() override;

    void tmrSec_Timer() override;
    // Today's latest canteen audit rows, at most 30, latest first.
    void CargarConsumos();

    std::unique_ptr<CaraDisenada> cara;

protected:
    void ReiniciaControles() override;
    int esperaInactiva() const override { return 2; }
    void cambioDeDia() override;
    void alEmpezar() override;
    bool leeEntrada(qlonglong n, long& emp, long& tarjeta, bool& porTarjeta) override;
    bool restringeTerminal() const override { return false; }
    void alIdentificar() override;
    bool verificaPersona(nRecordset& rs) override;
    void sinEntrada() override;
    int puntosRepeticion() const override { return 28; }
    void alConsumir(long emp, const QDateTime& cuando) override;

private:
    void agregaConsumo(long emp, const QString& nombre, const QDateTime& cuando);
    void falloHuella(const QString& obs, const QString& msg);
    bool m_ocupado = false;
};

} // namespace kv::devices

#pragma once
// The designed time-clock screen of edition 6: the punch of the standard screen on the
// designed face (birthday cards, the day's late arrivals, notices, a result panel). It never
// replaces a stored final exit nor moves a long meal to the optional shift, and after a stored
// punch it opens the document or program of CHKEJECUTA.
#include "devices/terminales/CaraDisenada.h"
#include "devices/terminales/PRO_LECTRJ.h"

#include <functional>
#include <memory>

namespace kv::devices {

class PRO_LECTRJ_DISE : public PRO_LECTRJ {
    Q_OBJECT
public:
    explicit PRO_LECTRJ_DISE(QWidget* parent = nullptr);
    ~PRO_LECTRJ_DISE() override;

    void tmr3sec_Timer() override;
    // The day's late arrivals: name and minutes late, most minutes first.
    void CargarRetardos();
    // Replaces the shell's opening of CHKEJECUTA (tests).
    static void setAbreDocumento(std::function<void(const QString&)> f);

    std::unique_ptr<CaraDisenada> cara;
    QString m_chkEjecuta;

protected:
    void ReiniciaControles() override;
    int esperaInactiva() const override { return 2; }
    void cambioDeDia() override;
    QString enPalabras(const QString& base) const override;
    void alIdentificar() override;
    void alRetardo(long emp, const QString& nombre, int minutos) override;
    bool reemplazaSalidaFinal() const override { return false; }
    bool cambiaTurnoOpcional() const override { return false; }
    bool aceptaHuella() const override;
    void despuesDeChecar() override;

private:
    void agregaRetardo(const QString& nombre, int minutos);
};

} // namespace kv::devices

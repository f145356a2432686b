#pragma once
// The totals by shift window: the day, the selection boxes and the additional data; no order,
// no status (discharged employees are counted too) and no stored options.
#include "reports/frame/VentanaReporte.h"

namespace kv::reports {

class REP_TOTALESTURNO : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_TOTALESTURNO(QWidget* parent = nullptr);

protected:
    void imprimir() override;
};

} // namespace kv::reports

#pragma once
// Windows of edition 1 are not reached by the walk over the registered windows (the demo company
// is of another edition). This fixture opens one of them on a fresh company, signed in as a user
// with every right, so a test can run the same check of whole controls on it.
#include "common/TestDb.h"

#include <QStringList>
#include <QWidget>
#include <memory>

namespace ventanas {

void revisaHijos(const QString& ventana, const QWidget* form, const QWidget* padre, QStringList& fallas);

class VentanaEdicionUnoTest : public kvtest::DbTest {
protected:
    // core, engine and personnel; a suite that needs more areas adds them
    void registerSchema() override;
    void SetUp() override;
    void TearDown() override;
    // Builds the registered window `programa` as edition 1 builds it (the edition is restored
    // afterwards); not shown yet. Null when the id is not registered.
    QWidget* crea(const QString& programa);
    // Checks the controls of the window as they show now; what is cut or overlaps goes to fallas.
    void revisa();
    QString fallasTexto() const { return fallas.join(QLatin1Char('\n')); }

    std::unique_ptr<QWidget> ventana;
    QStringList fallas;
};

} // namespace ventanas

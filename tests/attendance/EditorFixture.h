#pragma once
// Shared fixture of the punch-editor tests: a company with a weekly pay period (Monday 4 to
// Sunday 10 March 2024, period 10 of payroll type 1), a day shift, employee 10 with Sunday as
// rest day, and the session of user 1.
#include "attendance/EditorChecadas.h"
#include "common/TestDb.h"
#include "core/Sql.h"
#include "engine/cParametrosMotor.h"

#include <QDate>
#include <QString>
#include <memory>

namespace kvtest {

class EditorTest : public DbTest {
protected:
    static inline const QDate kLunes{2024, 3, 4};
    static inline const QDate kDomingo{2024, 3, 10};

    void registerSchema() override;
    void SetUp() override;
    void TearDown() override;
    void exec(const QString& sql, const QVariantList& p = {});
    long contar(const QString& sql, const QVariantList& p = {});
    // Settings for the engine objects made after the call (TURNO_POR "E" unless changed).
    void ajustes(const cParametrosMotor& p) { cParametrosMotor::fijar(p); }
    cParametrosMotor base() const;
    // A day row: four punches in stored form; extra "Col=value;...".
    void dia(long emp, const QDate& d, int e1, int s1, int e2, int s2, int turno = 1, const QString& extra = QString());
    void audit(long emp, const QDateTime& t, int tipo, const QDate& proc, long hora = 0);
    long valor(long emp, const QDate& d, const char* col);
    // A new editor (after the data: it reads the shift catalogue when made) with employee 10 filled.
    std::unique_ptr<EditorChecadas> editor(long emp = 10);
    // The row's columns 2..17 as the edit frame carries them.
    static std::array<QVariant, 16> campos(const EditorChecadas::Dia& d);
    void denegarDerecho3(int usuario);
};

} // namespace kvtest

#include "form/number_rules.h"

#include <QTest>

class TestNumberRules : public QObject {
    Q_OBJECT
private slots:
    void smoke()
    {
        QCOMPARE(ReadNumber(" 64.75"), 64.75);
        QCOMPARE(NumberText(RoundHundredths(64.75)), std::string(" 64.75"));
    }
};

QTEST_GUILESS_MAIN(TestNumberRules)
#include "test_number_rules.moc"

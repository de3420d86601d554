// The stop control's rules without widgets or database: the idle time, the start of an idle stop
// and the running clock.
#include "paradas/RegrasParadas.h"

#include <gtest/gtest.h>

using namespace paradas;

// Unset, zero and negative minutes all fall back to 30000 ms; otherwise minutes times 60000, so
// text "5" gives 300000 and 9999 gives 599940000, still within an int.
TEST(RegrasParadas, IdleTimeComesInWholeMinutesAndIsThirtySecondsWhenUnset)
{
    const struct {
        QVariant minutos;
        int ms;
    } casos[] = {
        {QVariant(), 30000},
        {QVariant(0), 30000},
        {QVariant(-3), 30000},
        {QVariant(QStringLiteral("5")), 300000}, // numeric columns arrive as text
        {QVariant(1), 60000},
        {QVariant(9999), 9999 * 60000},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IntervaloOciosoMs(c.minutos), c.ms) << c.minutos.toString().toStdString();
}

TEST(RegrasParadas, AnIdleStopBeganWhenTheIdleTimeBeganToTheWholeSecond)
{
    const QDateTime agora(QDate(2026, 12, 15), QTime(10, 0, 0));
    EXPECT_EQ(InicioPorOciosidade(agora, 30000), QDateTime(QDate(2026, 12, 15), QTime(9, 59, 30)));
    // 1500 ms before 10:00:00 is 09:59:58.5; the start drops the half second and lands on
    // 09:59:58, the earlier whole second.
    EXPECT_EQ(InicioPorOciosidade(agora, 1500), QDateTime(QDate(2026, 12, 15), QTime(9, 59, 58)));
    // ten minutes over midnight
    EXPECT_EQ(InicioPorOciosidade(QDateTime(QDate(2026, 12, 15), QTime(0, 5, 0)), 600000),
              QDateTime(QDate(2026, 12, 14), QTime(23, 55, 0)));
}

// Hours are not wrapped at a day: 86400 s is 24:00:00 and 360000 s is 100:00:00, wider than two
// digits; a negative count shows 00:00:00.
TEST(RegrasParadas, TheClockCountsTheWholeHoursPastADay)
{
    const struct {
        qint64 segundos;
        const char* texto;
    } casos[] = {
        {0, "00:00:00"},          {59, "00:00:59"},         {3661, "01:01:01"},
        {86399, "23:59:59"},      {86400, "24:00:00"},      {53 * 3600, "53:00:00"},
        {62 * 3600 + 15 * 60 + 7, "62:15:07"},              {100 * 3600, "100:00:00"},
        {-5, "00:00:00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoCronometro(c.segundos).toStdString(), c.texto) << c.segundos;
}

#!/usr/bin/env python3
"""Writes a small demo diary in Shift-JIS: day files for the days around
today in this year and the two years before, each with "//" comment lines and
a "---" trailer, and a Kestova.ini that points at it.

usage: make_demo_diary.py DIARY_FOLDER INI_FOLDER WINE_DIARY_PATH
"""
import datetime
import os
import sys

ENTRIES = [
    "朝から快晴。川沿いを散歩して、梅の蕾がふくらんでいるのを見つけた。",
    "一日中雨。読みかけの本を最後まで読んだ。夜は湯豆腐。",
    "仕事が立て込んで帰りが遅くなった。駅前の本屋で新しい手帳を買う。",
    "友人と久しぶりに会って昼食。昔の話で笑いが止まらなかった。",
    "部屋の片付けをした。古い写真が出てきて、しばらく眺めていた。",
    "寒い一日。ストーブの前で年賀状の返事を書いた。",
    "市場で大根と柚子を買った。柚子湯にして温まる。",
]


def entry_text(day):
    body = ENTRIES[(day.year * 5 + day.month * 3 + day.day) % len(ENTRIES)]
    lines = [
        "// このファイルは Trinoke のデモ日記です",
        f"{day.year}年{day.month}月{day.day}日の記録",
        "",
        body,
        "長い行の例: " + "今日もいつもと同じように時間が流れていったが、振り返るとそれなりに色々なことがあった一日だった。" * 2,
        "// ここはコメント行なので表示されません",
        "おやすみなさい。",
        "---",
        "ここから下は表示されない下書きです。",
    ]
    return "\r\n".join(lines) + "\r\n"


def shifted_year(day, years):
    try:
        return day.replace(year=day.year - years)
    except ValueError:  # 29 February
        return day.replace(year=day.year - years, day=28)


def main():
    diary, ini_folder, wine_diary = sys.argv[1:4]
    data = os.path.join(diary, "data")
    os.makedirs(data, exist_ok=True)
    today = datetime.date.today()
    for years in range(3):
        for offset in range(-7, 8):
            day = shifted_year(today + datetime.timedelta(days=offset), years)
            path = os.path.join(data, day.strftime("%Y%m%d") + ".dat")
            with open(path, "wb") as f:
                f.write(entry_text(day).encode("cp932"))
    os.makedirs(ini_folder, exist_ok=True)
    with open(os.path.join(ini_folder, "Kestova.ini"), "wb") as f:
        f.write(f"[Option]\r\nDataPath={wine_diary}\\\r\n".encode("cp932"))


if __name__ == "__main__":
    main()

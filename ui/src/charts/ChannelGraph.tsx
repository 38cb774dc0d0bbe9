import type { WifiNetwork } from '../types';
import { Chart } from './Chart';
import { channelGraphs, type ApShape, type Frame } from './geometry';
import { useChartWidth } from './useChartWidth';

const FRAME: Frame = { width: 720, height: 170, left: 40, right: 10, top: 18, bottom: 22 };

const byMonitoredLast = (a: ApShape, b: ApShape) => Number(a.monitored) - Number(b.monitored);

// One graph per band present: each access point as a shape over the channels
// it covers, as high as its signal.
export function ChannelGraph({ networks, monitoredBssid }: { networks: WifiNetwork[]; monitoredBssid: string }) {
  const { box, width } = useChartWidth(FRAME.width);
  const frame = { ...FRAME, width };
  const { bands, excluded } = channelGraphs(networks, monitoredBssid, frame);
  if (bands.length === 0 && excluded === 0) return null;
  return (
    <div class="panel channel-graphs" role="group" aria-label="チャンネルグラフ" ref={box}>
      {bands.map((b) => {
        const shapes = [...b.shapes].sort(byMonitoredLast);
        const label = `${b.band} チャンネルグラフ: ${b.shapes.length} 件, ` + b.shapes.map((s) => s.title).join(', ');
        // Labels that would overlap are left out; the note says how many.
        const unlabelled = b.shapes.filter((s) => s.label === null).length;
        return (
          <div key={b.band} class="band-graph">
            <span class="chart-title">{`${b.band} (縦軸: 信号 %, 横軸: チャンネル)`}</span>
            <Chart kind="channel-chart" label={label} frame={frame} yTicks={b.yTicks} xTicks={b.xTicks}>
              {shapes.map((s) => (
                <polygon key={s.key} class={`ap-shape ${s.level}${s.monitored ? ' monitored' : ''}`} points={s.points}>
                  <title>{s.title}</title>
                </polygon>
              ))}
              {shapes.map(
                (s) =>
                  s.label !== null && (
                    <text key={s.key} class={s.monitored ? 'ap-label monitored' : 'ap-label'} x={s.labelX} y={s.labelY} text-anchor="middle">
                      {s.label}
                    </text>
                  ),
              )}
            </Chart>
            {unlabelled > 0 && (
              <p class="chart-note">{`重なるため ${unlabelled} 件の名前を省略しました (名前は一覧で確認できます)。`}</p>
            )}
          </div>
        );
      })}
      {excluded > 0 && <p class="chart-note">{`チャンネルまたは信号が不明な ${excluded} 件はグラフに含めていません。`}</p>}
    </div>
  );
}

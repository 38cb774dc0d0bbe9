import { useLayoutEffect, useRef, useState } from 'preact/hooks';

// The width the chart is drawn at, in CSS px, so that its text keeps the
// size it is written in (11 px) whatever the window or the zoom; `fallback`
// until the box has been measured (and where nothing measures, as in tests).
export function useChartWidth(fallback: number) {
  const box = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(fallback);
  useLayoutEffect(() => {
    const el = box.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(([entry]) => {
      // The content box: a panel's padding is not drawn on.
      const w = Math.round(entry.contentRect.width);
      if (w > 0) setWidth(w);
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, []);
  return { box, width };
}

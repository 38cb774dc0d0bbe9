// The line of a result panel naming what the result was about, and saying so
// when the input field has since been given another target.
export function ResultTarget({ target, asked, typed }: { target: string; asked: string; typed: string }) {
  const now = typed.trim();
  const other = now !== asked.trim();
  return (
    <p class={other ? 'result-target stale' : 'result-target'}>
      {`対象: ${target}`}
      {other && `（入力中の ${now === '' ? 'ルーター' : now} の結果ではありません）`}
    </p>
  );
}
